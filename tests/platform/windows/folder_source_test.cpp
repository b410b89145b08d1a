// What the lists read from Windows folders and drives, on real temporary folders.
#include "platform/windows/folder_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>

#include "platform/windows/file_system.h"
#include "selection/natural_order.h"
#include "tests/platform/windows/files.h"
#include "tests/support/temporary_folder.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;
using namespace bastrel::testing;
using Names = std::vector<std::string>;

class WindowsFolderSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.jpg", "B.JPG", "img10.jpg", "img2.jpg", "ёж.jpg", "еда.jpg",
                                 "notes.txt", "secret.jpg", "😀.jpg"}) {
            folder_.file(name);
        }
        for (const char* name : {"sub.jpg", "2020", "9", "Фото", "private"}) {
            folder_.folder(name);
        }
        ASSERT_TRUE(setAttributesOf(childOf(folder_.root(), "secret.jpg"), FILE_ATTRIBUTE_HIDDEN));
        ASSERT_TRUE(setAttributesOf(childOf(folder_.root(), "private"),
                                    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    }

    TempFolder folder_;
    WindowsFolderSource source_{std::make_shared<LogicalDrives>()};
};

struct ListCase {
    const char* name;
    const char* pattern;
    bool showHidden;
    Names listed;
};

class MatchingFilesTest : public WindowsFolderSourceTest,
                          public ::testing::WithParamInterface<ListCase> {};

TEST_P(MatchingFilesTest, ListsTheMatchingFilesInNaturalOrder) {
    EXPECT_EQ(source_.readMatchingFiles(folder_.root(), FilePattern(GetParam().pattern),
                                        GetParam().showHidden),
              GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatchingFilesTest,
    ::testing::Values(
        ListCase{"jpg_without_hidden",
                 "*.jpg",
                 false,
                 {"a.jpg", "B.JPG", "img2.jpg", "img10.jpg", "еда.jpg", "ёж.jpg", "😀.jpg"}},
        ListCase{"jpg_with_hidden",
                 "*.jpg",
                 true,
                 {"a.jpg", "B.JPG", "img2.jpg", "img10.jpg", "secret.jpg", "еда.jpg", "ёж.jpg",
                  "😀.jpg"}},
        ListCase{"cyrillic_pattern", "Ё*", false, {"ёж.jpg"}},
        ListCase{"two_parts", "img*;*.txt", false, {"img2.jpg", "img10.jpg", "notes.txt"}},
        ListCase{"no_folders_among_files", "s*", true, {"secret.jpg"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// Names of many shapes, more than one batch of the sort, come in the order that comparing
// them one against another gives: each name's key is made as it comes and the batches merged.
TEST(WindowsFolderOrderTest, ManyNamesComeInNaturalOrder) {
    TempFolder folder;
    // Among them stems whose sort keys share more than their heads hold.
    const std::vector<std::string> stems = {"IMG_",
                                            "img",
                                            "Img-0",
                                            "ёж ",
                                            "Ель",
                                            "a",
                                            "_",
                                            "Photo 2024-",
                                            "k\u212a",
                                            "z",
                                            "IMG_20240501_1015",
                                            "абвгдеёжз",
                                            "IMG_12345",
                                            "😀"};
    std::vector<std::string> expected;
    std::set<std::string> taken;  // the names as a folder that ignores case sees them
    for (int i = 0; i < 6000; ++i) {
        const std::string& stem = stems[static_cast<std::size_t>(i) % stems.size()];
        const std::string digits = std::to_string((i * 7919) % 4000);
        const std::string name =
            stem + (i % 3 == 0 ? "0" + digits : digits) + (i % 5 == 0 ? "b" : "") + ".jpg";
        std::string folded = name;
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!taken.insert(folded).second) {
            continue;
        }
        folder.file(name);
        expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end(),
              [](const std::string& l, const std::string& r) { return naturalLess(l, r); });

    WindowsFolderSource source(std::make_shared<LogicalDrives>());
    EXPECT_EQ(source.readMatchingFiles(folder.root(), FilePattern("*.jpg"), true), expected);
}

TEST_F(WindowsFolderSourceTest, SubfoldersComeInNaturalOrderWithoutHiddenOnes) {
    const std::optional<FolderListing> listing = source_.readFolder(folder_.root());
    ASSERT_TRUE(listing.has_value());
    EXPECT_EQ(listing->subfolders, (Names{"9", "2020", "sub.jpg", "Фото"}));
}

TEST_F(WindowsFolderSourceTest, TheListingsIdentityOpensTheFolderForARun) {
    const std::optional<FolderListing> listing = source_.readFolder(folder_.root() / "2020");
    ASSERT_TRUE(listing.has_value());
    const std::optional<FolderListing> other = source_.readFolder(folder_.root() / "9");
    ASSERT_TRUE(other.has_value());
    EXPECT_NE(listing->identity, other->identity);
    EXPECT_EQ(source_.readFolder(folder_.root() / "2020/")->identity, listing->identity);

    WindowsFileSystem fileSystem;
    std::error_code error;
    EXPECT_NE(fileSystem.openFolder({folder_.root() / "2020", listing->identity}, error), nullptr);
    EXPECT_FALSE(error);
    EXPECT_EQ(fileSystem.openFolder({folder_.root() / "2020", other->identity}, error), nullptr);
    EXPECT_EQ(error, std::error_code(FileError::folderReplaced));
}

TEST_F(WindowsFolderSourceTest, AFolderThatIsNotThereDoesNotAnswer) {
    for (const fs::path& folder : {folder_.root() / "missing", folder_.root() / "missing/deeper",
                                   folder_.root() / "a.jpg"}) {
        EXPECT_FALSE(source_.answers(folder)) << textOfPath(folder);
        EXPECT_FALSE(source_.readFolder(folder).has_value()) << textOfPath(folder);
        EXPECT_TRUE(source_.readMatchingFiles(folder, FilePattern("*.*"), true).empty());
    }
    EXPECT_TRUE(source_.answers(folder_.root()));
    EXPECT_TRUE(source_.answers(folder_.root() / "9"));
}

TEST_F(WindowsFolderSourceTest, ALongPathIsRead) {
    fs::path deep = folder_.root();
    for (int level = 0; level < 5; ++level) {
        deep /= std::wstring(60, static_cast<wchar_t>(L'k' + level));
        ASSERT_TRUE(::CreateDirectoryW(verbatim(deep).c_str(), nullptr));
    }
    ASSERT_TRUE(::CreateDirectoryW(verbatim(deep / "inner").c_str(), nullptr));
    writeLongFile(deep / "x.jpg", "x");
    EXPECT_TRUE(source_.answers(deep));
    EXPECT_EQ(source_.readFolder(deep)->subfolders, Names{"inner"});
    EXPECT_EQ(source_.readMatchingFiles(deep, FilePattern("*.jpg"), false), Names{"x.jpg"});
}

TEST(LogicalDrivesTest, AreTheRootsOfTheSystemsDrives) {
    const std::vector<fs::path> drives = LogicalDrives().drives();
    ASSERT_FALSE(drives.empty());
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const fs::path systemRoot = fs::path(windows).root_path();
    EXPECT_NE(std::find(drives.begin(), drives.end(), systemRoot), drives.end());
    for (const fs::path& drive : drives) {
        EXPECT_EQ(drive, drive.root_path()) << textOfPath(drive);
        EXPECT_EQ(drive.native().size(), 3u);
    }
}

// The test prefix has a floppy drive a: with no medium in it. The system's own box would
// keep the call from returning at all.
TEST(LogicalDrivesTest, ADriveWithoutAMediumFailsAtOnceWithoutABox) {
    const std::vector<fs::path> drives = LogicalDrives().drives();
    const fs::path floppy = L"A:\\";
    if (std::find(drives.begin(), drives.end(), floppy) == drives.end() ||
        ::GetDriveTypeW(L"A:\\") != DRIVE_REMOVABLE) {
        GTEST_SKIP() << "this machine has no removable drive a:";
    }
    WindowsFolderSource source(std::make_shared<LogicalDrives>());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(source.answers(floppy));
    EXPECT_FALSE(source.readFolder(floppy).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(::GetErrorMode() & SEM_FAILCRITICALERRORS, 0u);
}

}  // namespace
}  // namespace bastrel
