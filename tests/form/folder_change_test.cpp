// How often the start and a change of folder read a folder, and what the notifications that
// follow see.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "selection/folder_paths.h"
#include "tests/form/form_fixture.h"
#include "tests/support/files.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

namespace {

// The real folders, with the reads of a folder counted: of its subfolders, of its files, or
// of both at once.
class CountingFolderSource : public FolderSource {
public:
    explicit CountingFolderSource(std::shared_ptr<FolderSource> folders)
        : folders_(std::move(folders)) {}

    std::atomic<int> folderReads{0};

    std::vector<fs::path> drives() override { return folders_->drives(); }
    bool answers(const fs::path& folder) override { return folders_->answers(folder); }
    std::optional<FolderListing> readFolder(const fs::path& folder) override {
        ++folderReads;
        return folders_->readFolder(folder);
    }
    NameList readMatchingFiles(const fs::path& folder, const FilePattern& pattern,
                               bool showHidden) override {
        ++folderReads;
        return folders_->readMatchingFiles(folder, pattern, showHidden);
    }
    FolderAndFiles readFolderAndFiles(const fs::path& folder, const FilePattern& pattern,
                                      bool showHidden) override {
        ++folderReads;
        return folders_->readFolderAndFiles(folder, pattern, showHidden);
    }

private:
    std::shared_ptr<FolderSource> folders_;
};

// Gives up the wait of the given number (counted from 1), waits for every other.
class GivingUpWaiter : public CallWaiter {
public:
    int givingUpWait = 0;
    int waits = 0;
    WaitEnd wait(PendingCall& call, std::optional<std::chrono::milliseconds>) override {
        if (++waits == givingUpWait) {
            return WaitEnd::givenUp;
        }
        call.waitDone(std::chrono::hours(1));
        return WaitEnd::done;
    }
};

// What the Rename button's update saw of File1 each time it ran.
struct Seen {
    fs::path path;
    std::string pattern;
    std::int64_t count = 0;
    bool enabled = false;
    int reads = 0;

    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << seen.path << ' ' << seen.pattern << " count " << seen.count << " enabled "
         << seen.enabled << " reads " << seen.reads;
}

class FolderChangeTest : public ::testing::Test {
protected:
    class SeeingButton : public form::ButtonView {
    public:
        explicit SeeingButton(FolderChangeTest& test) : test_(test) {}
        void showEnabled(bool enabled) override {
            const form::FileList& list = test_.form_->File1;
            test_.seen_.push_back({list.path(), list.pattern(), list.count(), enabled,
                                   test_.folders_->folderReads.load()});
        }

    private:
        FolderChangeTest& test_;
    };

    class CountingRows : public form::ListView {
    public:
        std::vector<std::size_t> shown;
        void showRows(const form::RowSource& rows) override { shown.push_back(rows.rowCount()); }
        void showCurrent(std::size_t) override {}
    };

    void SetUp() override {
        top_ = root_.root();
        for (const char* name : {"start", "photos", "texts"}) {
            fs::create_directories(top_ / name);
        }
        writeFile(top_ / "start" / "first.jpg");
        for (const char* name : {"a.jpg", "b.JPG", "c.png"}) {
            writeFile(top_ / "photos" / name);
        }
        writeFile(top_ / "texts" / "one.txt");

        auto fileSystem = platformFileSystem();
        folders_ = std::make_shared<CountingFolderSource>(platformFolders(
            std::make_shared<FixedDrives>(std::vector<fs::path>{rootOf(top_)}), fileSystem));
        form::FormServices services;
        services.messages = std::make_shared<ScriptedBoxes>();
        services.folders = folders_;
        services.fileSystem = fileSystem;
        services.waiter = &waiter_;
        services.shell = &shell_;
        services.workingFolder = top_ / "start";
        form_ = std::make_unique<form::MainForm>(std::move(services));
        form_->Command1.attach(&button_);
        form_->File1.attach(&rows_);
    }

    TempFolder root_;
    fs::path top_;
    std::shared_ptr<CountingFolderSource> folders_;
    GivingUpWaiter waiter_;
    FakeShell shell_;
    std::unique_ptr<form::MainForm> form_;
    std::vector<Seen> seen_;
    SeeingButton button_{*this};
    CountingRows rows_;
};

// Dir1's first read of the working folder also reads the files that the load step's pattern
// lists: the start reads the folder once.
TEST_F(FolderChangeTest, StartUpReadsTheWorkingFolderOnce) {
    EXPECT_EQ(folders_->folderReads.load(), 1);
    EXPECT_EQ(form_->File1.count(), 0);
    seen_.clear();
    rows_.shown.clear();

    form_->load();

    EXPECT_EQ(folders_->folderReads.load(), 1);
    // After the pattern's notification, and once more at the end of the load step.
    EXPECT_EQ(seen_, (std::vector<Seen>{{top_ / "start", "*.jpg", 1, true, 1},
                                        {top_ / "start", "*.jpg", 1, true, 1}}));
    EXPECT_EQ(rows_.shown, (std::vector<std::size_t>{1}));
}

// The path is written, then the same pattern: both notifications are raised in that order,
// the button follows each one and sees the new folder's list, and the folder is read once,
// by Dir1's read.
TEST_F(FolderChangeTest, BothNotificationsSeeTheNewFolderAfterOneRead) {
    form_->load();
    seen_.clear();
    rows_.shown.clear();

    form_->Dir1.setPath(top_ / "photos");

    EXPECT_EQ(seen_, (std::vector<Seen>{{top_ / "photos", "*.jpg", 2, true, 2},
                                        {top_ / "photos", "*.jpg", 2, true, 2}}));
    EXPECT_EQ(rows_.shown, (std::vector<std::size_t>{2, 2}));

    seen_.clear();
    form_->Dir1.setPath(top_ / "texts");

    EXPECT_EQ(seen_, (std::vector<Seen>{{top_ / "texts", "*.jpg", 0, false, 3},
                                        {top_ / "texts", "*.jpg", 0, false, 3}}));
}

// Dir1 opens the folder it has open: nothing changes, and the files it read are not taken
// by a later write of the pattern.
TEST_F(FolderChangeTest, FilesOfAReadWithoutChangeAreNotKept) {
    form_->load();
    form_->Dir1.setPath(top_ / "photos");
    form_->Dir1.setPath(top_ / "photos");
    writeFile(top_ / "photos" / "d.jpg");
    const int reads = folders_->folderReads.load();

    form_->File1.setPattern("*.jpg");

    EXPECT_EQ(folders_->folderReads.load(), reads + 1);
    EXPECT_EQ(form_->File1.count(), 3);
}

// Within one chain of handlers, a pattern other than the one the path's read used is read
// anew.
TEST_F(FolderChangeTest, AnotherPatternIsReadAgain) {
    form_->load();
    const form::FolderReads::Chain chain(form_->folderReads());
    form_->File1.setPath(top_ / "photos");
    const int reads = folders_->folderReads.load();

    form_->File1.setPattern("*.png");

    EXPECT_EQ(folders_->folderReads.load(), reads + 1);
    EXPECT_EQ(form_->File1.count(), 1);
}

// The read for the path is given up: it stands for nothing, and the pattern's write in the
// same chain reads the folder.
TEST_F(FolderChangeTest, AGivenUpReadIsNotTakenForThePattern) {
    form_->load();
    seen_.clear();
    waiter_.givingUpWait = waiter_.waits + 1;
    const form::FolderReads::Chain chain(form_->folderReads());

    form_->File1.setPath(top_ / "photos");
    form_->File1.setPattern("*.jpg");

    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].count, 0);
    EXPECT_FALSE(seen_[0].enabled);
    EXPECT_EQ(seen_[1].count, 2);
    EXPECT_TRUE(seen_[1].enabled);
}

// Outside a chain, a write of the same pattern reads the folder again, as every write does.
TEST_F(FolderChangeTest, OutsideAChainEveryWriteReads) {
    form_->load();
    form_->File1.setPath(top_ / "photos");
    const int reads = folders_->folderReads.load();
    writeFile(top_ / "photos" / "d.jpg");

    form_->File1.setPattern("*.jpg");

    EXPECT_EQ(folders_->folderReads.load(), reads + 1);
    EXPECT_EQ(form_->File1.count(), 3);
}

struct Offered {
    const char* name;
    const char* folder;  // below the test's top folder
    const char* pattern;
    bool showHidden;
    std::vector<std::string> listed;
};

class OfferedReadTest : public FolderChangeTest, public ::testing::WithParamInterface<Offered> {};

// Names that a read of the chain found stand for the file list's read only when they are of
// the very folder, pattern and switch that it reads.
TEST_P(OfferedReadTest, IsTakenOnlyForTheSameFiles) {
    const Offered& row = GetParam();
    form_->load();
    const form::FolderReads::Chain chain(form_->folderReads());
    form_->folderReads().offer(
        {{top_ / row.folder, {row.pattern, row.showHidden}}, {"offered.jpg"}});
    const int reads = folders_->folderReads.load();

    form_->File1.setPath(top_ / "photos");

    EXPECT_EQ(form_->File1.count(), static_cast<std::int64_t>(row.listed.size()));
    for (std::size_t i = 0; i < row.listed.size(); ++i) {
        EXPECT_EQ(form_->File1.entry(static_cast<std::int64_t>(i)), row.listed[i]);
    }
    EXPECT_EQ(folders_->folderReads.load(),
              reads + (row.listed == std::vector<std::string>{"offered.jpg"} ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OfferedReadTest,
    ::testing::Values(Offered{"the_same_files", "photos", "*.jpg", false, {"offered.jpg"}},
                      Offered{"another_pattern", "photos", "*.png", false, {"a.jpg", "b.JPG"}},
                      Offered{"with_hidden_files", "photos", "*.jpg", true, {"a.jpg", "b.JPG"}},
                      Offered{"another_folder", "texts", "*.jpg", false, {"a.jpg", "b.JPG"}}),
    [](const ::testing::TestParamInfo<Offered>& info) { return std::string(info.param.name); });

TEST(FolderReadsTest, KeepNothingOutsideAChainAndForgetAllWhenTheOutermostEnds) {
    form::FolderReads reads;
    const form::FilesOf photos{"/photos", {"*.jpg", false}};
    reads.offer({photos, {"a.jpg"}});
    reads.fileListShows(photos);
    EXPECT_EQ(reads.take(photos), std::nullopt);
    EXPECT_FALSE(reads.fileListShowsRead(photos));
    {
        const form::FolderReads::Chain outer(reads);
        {
            const form::FolderReads::Chain inner(reads);
            reads.offer({photos, {"a.jpg"}});
            reads.fileListShows(photos);
        }
        EXPECT_TRUE(reads.fileListShowsRead(photos));
        EXPECT_EQ(reads.take(photos), std::optional(std::vector<std::string>{"a.jpg"}));
        EXPECT_EQ(reads.take(photos), std::nullopt) << "taken once";
        reads.fileListShows(std::nullopt);
        EXPECT_FALSE(reads.fileListShowsRead(photos));
        reads.offer({photos, {"b.jpg"}});
        reads.fileListShows(photos);
    }
    EXPECT_EQ(reads.take(photos), std::nullopt);
    EXPECT_FALSE(reads.fileListShowsRead(photos));
}

}  // namespace
