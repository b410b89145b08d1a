// How often the start and a change of folder read a folder, and what the notifications that
// follow see.
#include <gtest/gtest.h>

#include <atomic>

#include "folder_paths.h"
#include "form_fixture.h"
#include "support/files.h"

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
    std::vector<std::string> readMatchingFiles(const fs::path& folder, const FilePattern& pattern,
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

// A pattern other than the one the path's read used is read anew.
TEST_F(FolderChangeTest, AnotherPatternIsReadAgain) {
    form_->load();
    form_->File1.setPath(top_ / "photos");
    const int reads = folders_->folderReads.load();

    form_->File1.setPatternAfterPath("*.png");

    EXPECT_EQ(folders_->folderReads.load(), reads + 1);
    EXPECT_EQ(form_->File1.count(), 1);
}

// The read for the path is given up: it stands for nothing, and the pattern's write reads
// the folder.
TEST_F(FolderChangeTest, AGivenUpReadIsNotTakenForThePattern) {
    form_->load();
    seen_.clear();
    waiter_.givingUpWait = waiter_.waits + 1;

    form_->File1.setPath(top_ / "photos");
    form_->File1.setPatternAfterPath("*.jpg");

    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].count, 0);
    EXPECT_FALSE(seen_[0].enabled);
    EXPECT_EQ(seen_[1].count, 2);
    EXPECT_TRUE(seen_[1].enabled);
}

}  // namespace
