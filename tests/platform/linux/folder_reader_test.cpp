#include "platform/linux/folder_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>

#include "platform/linux/file_system.h"
#include "selection/natural_order.h"
#include "tests/support/marking_file_system.h"
#include "tests/support/temporary_folder.h"

namespace bastrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class FolderReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.file("b.jpg");
        folder.file("A.JPG");
        folder.file("img10.jpg");
        folder.file("img2.jpg");
        folder.file("notes.txt");
        folder.file(".dot.jpg");
        folder.file("secret.jpg");
        folder.file(nonUtf8);
        folder.folder("folder.jpg");
        folder.link("to-file.jpg", "b.jpg");
        folder.link("to-folder.jpg", "folder.jpg");
        folder.link("dangling.jpg", "missing.jpg");
        fileSystem.hiddenFiles.insert(full("secret.jpg"));
    }

    std::string full(const std::string& name) const { return (folder.root() / name).native(); }

    NameList list(const std::string& pattern, bool showHidden) {
        return listMatchingFiles(folder.root(), FilePattern(pattern), showHidden, fileSystem);
    }

    const std::string nonUtf8 = "\xff\xfe-photo.jpg";
    testing::TempFolder folder;
    testing::MarkingFileSystem fileSystem;
};

TEST_F(FolderReaderTest, ListsMatchingFilesAndFileLinksInNaturalOrder) {
    EXPECT_THAT(list("*.jpg", false),
                ElementsAre("A.JPG", "b.jpg", "img2.jpg", "img10.jpg", "to-file.jpg", nonUtf8));
}

TEST_F(FolderReaderTest, ShowsDotNamesAndHiddenFilesWhenAsked) {
    EXPECT_THAT(list("*.jpg", true),
                ElementsAre(".dot.jpg", "A.JPG", "b.jpg", "img2.jpg", "img10.jpg", "secret.jpg",
                            "to-file.jpg", nonUtf8));
}

TEST_F(FolderReaderTest, ReadsAttributesOnlyOfMatchingVisibleFiles) {
    list("*.jpg", false);
    EXPECT_THAT(
        fileSystem.reads,
        UnorderedElementsAre(full("A.JPG"), full("b.jpg"), full("img2.jpg"), full("img10.jpg"),
                             full("secret.jpg"), full("to-file.jpg"), full(nonUtf8)));
}

TEST_F(FolderReaderTest, ReadsNoAttributesWhenHiddenFilesAreShown) {
    list("*.*", true);
    EXPECT_THAT(fileSystem.reads, IsEmpty());
}

TEST_F(FolderReaderTest, KeepsTheExactBytesOfANonUtf8Name) {
    const auto names = list("\xff*", false);
    ASSERT_THAT(names, ElementsAre(nonUtf8));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.root() / names.front()));
}

TEST_F(FolderReaderTest, FolderThatCannotBeReadListsNothing) {
    EXPECT_THAT(listMatchingFiles(folder.root() / "missing", FilePattern("*.*"), true, fileSystem),
                IsEmpty());
    EXPECT_THAT(listMatchingFiles(folder.root() / "b.jpg", FilePattern("*.*"), true, fileSystem),
                IsEmpty());
}

TEST_F(FolderReaderTest, SubfoldersAreFoldersAndFolderLinksWithoutDotNames) {
    folder.folder("shots10");
    folder.folder("shots9");
    folder.folder(".git");
    folder.folder("\xff-raw");
    const auto listing = listSubfolders(folder.root());
    ASSERT_TRUE(listing.has_value());
    EXPECT_THAT(listing->subfolders,
                ElementsAre("folder.jpg", "shots9", "shots10", "to-folder.jpg", "\xff-raw"));
}

// The identity is that of the folder the opening read, at the end of a link too.
TEST_F(FolderReaderTest, ListingTellsWhichFolderItRead) {
    const auto listing = listSubfolders(folder.root() / "to-folder.jpg");
    struct stat real {};
    ASSERT_EQ(::stat((folder.root() / "folder.jpg").c_str(), &real), 0);
    ASSERT_TRUE(listing.has_value());
    EXPECT_EQ(listing->identity, folderIdentityOf(real));
}

TEST_F(FolderReaderTest, SubfoldersOfAFolderThatCannotBeReadAreNothing) {
    EXPECT_EQ(listSubfolders(folder.root() / "missing"), std::nullopt);
    EXPECT_EQ(listSubfolders(folder.root() / "b.jpg"), std::nullopt);
}

}  // namespace
}  // namespace bastrel

namespace bastrel {
namespace {

// Large enough that the attribute reads are spread over threads.
TEST(FolderReaderLargeTest, LeavesOutExactlyTheFilesMarkedHiddenOnTheRealFileSystem) {
    testing::TempFolder folder;
    LinuxFileSystem fileSystem;
    std::vector<std::string> expected;
    for (int i = 0; i < 10000; ++i) {
        const std::string name = "IMG_" + std::to_string(i) + ".JPG";
        const auto path = folder.file(name);
        if (i % 7 == 3) {
            if (::setxattr(path.c_str(), "user.DOSATTRIB", "0x22", 4, 0) != 0) {
                GTEST_SKIP() << "user extended attributes are not supported here";
            }
        } else {
            expected.push_back(name);
        }
    }

    const auto names = listMatchingFiles(folder.root(), FilePattern("*.jpg"), false, fileSystem);

    EXPECT_EQ(names, expected);
    EXPECT_EQ(listMatchingFiles(folder.root(), FilePattern("*.jpg"), true, fileSystem).size(),
              10000u);
}

// One read for both lists gives what the two reads give, links to folders and to files,
// dot-names and hidden files among them.
TEST_F(FolderReaderTest, OneReadForBothListsGivesWhatTwoReadsGive) {
    folder.folder(".dot-folder");
    folder.folder("Sub10");
    folder.folder("sub9");
    for (const bool showHidden : {false, true}) {
        for (const char* pattern : {"*.jpg", "*.*", "*.txt"}) {
            SCOPED_TRACE(std::string(pattern) + (showHidden ? " with hidden" : ""));
            const FolderAndFiles both =
                listFolderAndFiles(folder.root(), FilePattern(pattern), showHidden, fileSystem);
            const auto listing = listSubfolders(folder.root());
            ASSERT_TRUE(both.listing.has_value());
            ASSERT_TRUE(listing.has_value());
            EXPECT_EQ(both.listing->subfolders, listing->subfolders);
            EXPECT_EQ(both.listing->identity, listing->identity);
            EXPECT_EQ(both.files, list(pattern, showHidden));
        }
    }
    EXPECT_THAT(listFolderAndFiles(folder.root(), FilePattern("*.jpg"), false, fileSystem)
                    .listing->subfolders,
                ElementsAre("folder.jpg", "sub9", "Sub10", "to-folder.jpg"));
    EXPECT_FALSE(listFolderAndFiles(folder.root() / "missing", FilePattern("*.*"), true, fileSystem)
                     .listing.has_value());
}

// Names of many shapes, more than one thread's share, come in the order that comparing
// them one against another gives: the names are split among threads and merged again.
TEST(FolderReaderOrderTest, ManyNamesComeInNaturalOrder) {
    testing::TempFolder folder;
    LinuxFileSystem fileSystem;
    // Among them stems whose sort keys share more than their heads hold.
    const std::vector<std::string> stems = {
        "IMG_",      "img",      "Img-0", "ёж ",         "Ель",     "a", "A",
        "_",         "x\xff",    "\xd0",  "Photo 2024-", "k\u212a", "z", "IMG_20240501_1015",
        "абвгдеёжз", "IMG_12345"};
    std::vector<std::string> expected;
    for (int i = 0; i < 9000; ++i) {
        const std::string& stem = stems[static_cast<std::size_t>(i) % stems.size()];
        const std::string digits = std::to_string((i * 7919) % 4000);
        const std::string name = stem + (i % 3 == 0 ? "0" + digits : digits) +
                                 (i % 5 == 0 ? "b" : "") + (i % 2 == 0 ? ".jpg" : ".JPG");
        if (std::find(expected.begin(), expected.end(), name) != expected.end()) {
            continue;
        }
        folder.file(name);
        expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end(),
              [](const std::string& l, const std::string& r) { return naturalLess(l, r); });

    EXPECT_EQ(listMatchingFiles(folder.root(), FilePattern("*.jpg"), true, fileSystem), expected);
}

// The folder reader's check of the hidden attribute goes through the descriptor of the
// folder it reads: when another folder takes the path in the middle of a read, the names are
// still judged by the files of the folder that was opened, never by those of the other one.
struct SwappedFolderCase {
    const char* name;
    bool hiddenInOpened;
    bool hiddenInOther;
};

void PrintTo(const SwappedFolderCase& c, std::ostream* out) {
    *out << c.name << (c.hiddenInOpened ? " hidden" : " not hidden") << " in the opened folder";
}

class HiddenCheckThroughDescriptorTest : public ::testing::TestWithParam<SwappedFolderCase> {};

TEST_P(HiddenCheckThroughDescriptorTest, JudgesTheOpenedFolderAfterASwap) {
    const SwappedFolderCase& c = GetParam();
    testing::TempFolder root;
    const auto opened = root.folder("shown");
    const auto file = root.file("shown/" + std::string(c.name));
    if (c.hiddenInOpened && ::setxattr(file.c_str(), "user.DOSATTRIB", "0x2", 3, 0) != 0) {
        GTEST_SKIP() << "user extended attributes are not supported here";
    }
    const int descriptor = ::open(opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    LinuxFileSystem fileSystem;
    const auto check = fileSystem.hiddenCheckForOpen(opened, descriptor);
    std::filesystem::rename(opened, root.root() / "moved away");
    root.folder("shown");
    const auto other = root.file("shown/" + std::string(c.name));
    if (c.hiddenInOther) {
        ASSERT_EQ(::setxattr(other.c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
    }

    EXPECT_EQ(check->isHidden(c.name), c.hiddenInOpened);
    ::close(descriptor);
}

INSTANTIATE_TEST_SUITE_P(Table, HiddenCheckThroughDescriptorTest,
                         ::testing::Values(SwappedFolderCase{"a.jpg", true, false},
                                           SwappedFolderCase{"b.jpg", false, true},
                                           SwappedFolderCase{"c.jpg", true, true}));

// A link has no attributes of its own; what it points to does not make it hidden.
TEST(FolderReaderLinkTest, LinkToAHiddenFileIsNotHiddenByIt) {
    testing::TempFolder outside;
    testing::TempFolder folder;
    const auto target = outside.file("target.jpg");
    if (::setxattr(target.c_str(), "user.DOSATTRIB", "0x2", 3, 0) != 0) {
        GTEST_SKIP() << "user extended attributes are not supported here";
    }
    const auto hidden = folder.file("hidden.jpg");
    ASSERT_EQ(::setxattr(hidden.c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
    folder.link("link.jpg", target.native());
    LinuxFileSystem fileSystem;

    EXPECT_THAT(listMatchingFiles(folder.root(), FilePattern("*.jpg"), false, fileSystem),
                ElementsAre("link.jpg"));
}

}  // namespace
}  // namespace bastrel
