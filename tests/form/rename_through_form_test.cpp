// The Rename button on the form over real folders: confirmation, progress, results, and what
// the user does while the run yields.
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/xattr.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "blocking_call.h"
#include "form_fixture.h"
#include "support/files.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

namespace {

class RenameThroughFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = folder_.root();
        for (const char* name : {"img10.jpg", "img2.jpg", "img1.jpg", "keep.png"}) {
            writeFile(path_ / name, name);
        }
        fixture_.create(path_);
        f().Label2.attach(&progress_);
        progress_.shown.clear();
    }
    void TearDown() override { f().Label2.attach(nullptr); }

    form::MainForm& f() { return fixture_.f(); }

    TempFolder folder_;
    fs::path path_;
    FormFixture fixture_;
    RecordingCaption progress_;
};

TEST_F(RenameThroughFormTest, OkRenamesTheListedFilesInTheListsOrderWithTheTickedAttributes) {
    ASSERT_TRUE(f().Command1.enabled());
    f().Check1.userClicked();
    f().Check3.userClicked();

    f().Command1.userClicked();

    ASSERT_FALSE(fixture_.shell.shown.empty());
    EXPECT_EQ(fixture_.shell.shown[0].prompt, "Вы действительно хотите этого?");
    EXPECT_EQ(fixture_.shell.shown[0].title, "Ответь!");
    EXPECT_EQ(fixture_.shell.shown[0].style, 33);
    EXPECT_EQ(fixture_.shell.shown.size(), 1u);
    EXPECT_EQ(readFile(path_ / "pix0.jpg"), "img1.jpg");
    EXPECT_EQ(readFile(path_ / "pix1.jpg"), "img2.jpg");
    EXPECT_EQ(readFile(path_ / "pix2.jpg"), "img10.jpg");
    EXPECT_EQ(namesIn(path_),
              (std::vector<std::string>{"keep.png", "pix0.jpg", "pix1.jpg", "pix2.jpg"}));
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesW((path_ / "pix0.jpg").c_str());
    EXPECT_EQ(
        attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
        static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
#else
    struct stat info {};
    ASSERT_EQ(::stat((path_ / "pix0.jpg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0222, 0u);
    char value[16] = {};
    const ssize_t length =
        ::getxattr((path_ / "pix0.jpg").c_str(), "user.DOSATTRIB", value, sizeof value);
    if (length >= 0) {
        EXPECT_EQ(std::string(value, static_cast<std::size_t>(length)), "0x20");
    }
#endif
    EXPECT_EQ(progress_.shown, (std::vector<std::string>{"1 из 3", "2 из 3", "3 из 3", "3 из 3"}));
    EXPECT_EQ(fixture_.listed(), (std::vector<std::string>{"pix0.jpg", "pix1.jpg", "pix2.jpg"}));
    EXPECT_EQ(f().newname2.text(), "0");
    EXPECT_EQ(fixture_.shell.yields, 3);
}

TEST_F(RenameThroughFormTest, CancelTouchesNothing) {
    fixture_.shell.answers = {MessageAnswer::cancel};
    f().Command1.userClicked();
    EXPECT_EQ(namesIn(path_),
              (std::vector<std::string>{"img1.jpg", "img10.jpg", "img2.jpg", "keep.png"}));
    EXPECT_EQ(f().Label2.text(), "0 из 0");
    EXPECT_TRUE(progress_.shown.empty());
}

TEST_F(RenameThroughFormTest, ADisabledButtonTakesNoClick) {
    f().oldname.userEdited("*.doc");
    ASSERT_FALSE(f().Command1.enabled());
    f().Command1.userClicked();
    EXPECT_TRUE(fixture_.shell.shown.empty());
}

TEST_F(RenameThroughFormTest, ExistingNameIsReportedAndBothFilesStay) {
    writeFile(path_ / "pix1.jpg", "bystander");
    f().File1.refresh();
    ASSERT_EQ(f().File1.count(), 4);

    f().Command1.userClicked();

    EXPECT_EQ(readFile(path_ / "pix0.jpg"), "img1.jpg");
    EXPECT_EQ(readFile(path_ / "img2.jpg"), "img2.jpg");
    EXPECT_EQ(readFile(path_ / "pix2.jpg"), "img10.jpg");
    // The file that bore pix1.jpg is itself in the list and gets the last number.
    EXPECT_EQ(readFile(path_ / "pix3.jpg"), "bystander");
    EXPECT_EQ(fixture_.shell.reports(),
              (std::vector<std::string>{"Не удалось переименовать файлов: 1\n"
                                        "img2.jpg -> pix1.jpg: файл с таким именем уже есть"}));
}

// The second file's calls are given up: they may still end on their own, but the run stops
// there, leaves the third file alone and tells which file it did not wait for.
TEST_F(RenameThroughFormTest, AGivenUpFileCallEndsTheRun) {
    fixture_.shell.duringYield = [&] { fixture_.waiter.givingUp = 1; };
    f().Command1.userClicked();
    while (unfinishedWorkerTasks() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(f().renameRunning());
    EXPECT_EQ(readFile(path_ / "pix0.jpg"), "img1.jpg");
    EXPECT_EQ(readFile(path_ / "img10.jpg"), "img10.jpg");
    EXPECT_FALSE(fs::exists(path_ / "pix2.jpg"));
    EXPECT_EQ(f().Label2.text(), "1 из 3");
    EXPECT_EQ(fixture_.shell.reports(),
              (std::vector<std::string>{"Не удалось переименовать файлов: 1\n"
                                        "img2.jpg -> pix1.jpg: файловая система не ответила, "
                                        "ожидание прервано"}));
}

enum class DuringYield { secondRun, otherFolder, narrowerPattern, exitCommand, closeBox };

struct Concurrent {
    const char* name;
    DuringYield action;
    std::vector<std::string> tree;
    const char* label;
    std::vector<std::string> listed;
    std::vector<std::string> reports;
    int quits;
};

const std::vector<std::string> untouchedElsewhere = {
    "elsewhere/img1.jpg=elsewhere 1", "other/img2.jpg=other 2", "other/img3.jpg=other 3",
    "other/o1.jpg=other o1"};

std::vector<std::string> withElsewhere(std::vector<std::string> open) {
    open.insert(open.end(), untouchedElsewhere.begin(), untouchedElsewhere.end());
    std::sort(open.begin(), open.end());
    return open;
}

const std::vector<std::string> stoppedAfterTheFirstFile =
    withElsewhere({"open/img2.jpg=open 2", "open/img3.jpg=open 3", "open/keep.png=open keep",
                   "open/pix0.jpg=open 1"});

class DuringAYieldTest : public ::testing::TestWithParam<Concurrent> {
protected:
    void SetUp() override {
        root_ = folder_.root();
        for (const char* name : {"open", "other", "elsewhere"}) {
            fs::create_directory(root_ / name);
        }
        writeFile(root_ / "open/img1.jpg", "open 1");
        writeFile(root_ / "open/img2.jpg", "open 2");
        writeFile(root_ / "open/img3.jpg", "open 3");
        writeFile(root_ / "open/keep.png", "open keep");
        // Names the open folder has too: a run that kept its old names or its old folder
        // after the folder changed would rename the wrong files.
        writeFile(root_ / "other/img2.jpg", "other 2");
        writeFile(root_ / "other/img3.jpg", "other 3");
        writeFile(root_ / "other/o1.jpg", "other o1");
        writeFile(root_ / "elsewhere/img1.jpg", "elsewhere 1");
        fixture_.create(root_ / "open");
    }

    TempFolder folder_;
    fs::path root_;
    FormFixture fixture_;
};

TEST_P(DuringAYieldTest, EndsInOneDefinedState) {
    const Concurrent& row = GetParam();
    form::MainForm& f = fixture_.f();
    ASSERT_EQ(fixture_.listed(), (std::vector<std::string>{"img1.jpg", "img2.jpg", "img3.jpg"}));
    int fired = 0;
    fixture_.shell.duringYield = [&] {
        ++fired;
        switch (row.action) {
            case DuringYield::secondRun:
                f.newname1.userEdited("in");
                f.Command1.userClicked();
                break;
            case DuringYield::otherFolder:
                f.Dir1.setPath(root_ / "other");
                break;
            case DuringYield::narrowerPattern:
                f.oldname.userEdited("img3*");
                break;
            case DuringYield::exitCommand:
                f.ext_Click();
                break;
            case DuringYield::closeBox:
                f.closeBox_Click();
                break;
        }
    };

    f.Command1.userClicked();

    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(f.renameRunning());
    EXPECT_EQ(treeOf(root_), row.tree);
    EXPECT_EQ(f.Label2.text(), row.label);
    EXPECT_EQ(fixture_.listed(), row.listed);
    EXPECT_EQ(fixture_.shell.reports(), row.reports);
    EXPECT_EQ(fixture_.shell.quits, row.quits);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DuringAYieldTest,
    ::testing::Values(
        // The second run takes the list as it still shows the old names, so its first entry
        // is gone; its refresh gives the first run the new names to go on with.
        Concurrent{"second_run",
                   DuringYield::secondRun,
                   withElsewhere({"open/in1.jpg=open 2", "open/keep.png=open keep",
                                  "open/pix1.jpg=open 3", "open/pix2.jpg=open 1"}),
                   "3 из 3",
                   {"in1.jpg", "pix1.jpg", "pix2.jpg"},
                   {"Не удалось переименовать файлов: 1\nimg1.jpg -> in0.jpg: файл не найден"},
                   0},
        // The remaining positions are taken from the other folder's list, in that folder.
        Concurrent{"other_folder",
                   DuringYield::otherFolder,
                   {"elsewhere/img1.jpg=elsewhere 1", "open/img2.jpg=open 2",
                    "open/img3.jpg=open 3", "open/keep.png=open keep", "open/pix0.jpg=open 1",
                    "other/img2.jpg=other 2", "other/pix1.jpg=other 3", "other/pix2.jpg=other o1"},
                   "3 из 3",
                   {"img2.jpg", "pix1.jpg", "pix2.jpg"},
                   {},
                   0},
        // The list holds one entry now: the positions past it name no file.
        Concurrent{"narrower_pattern",
                   DuringYield::narrowerPattern,
                   stoppedAfterTheFirstFile,
                   "3 из 3",
                   {"img3.jpg"},
                   {},
                   0},
        Concurrent{"exit_command",
                   DuringYield::exitCommand,
                   stoppedAfterTheFirstFile,
                   "1 из 3",
                   {"img1.jpg", "img2.jpg", "img3.jpg"},
                   {},
                   1},
        Concurrent{"close_box",
                   DuringYield::closeBox,
                   stoppedAfterTheFirstFile,
                   "1 из 3",
                   {"img1.jpg", "img2.jpg", "img3.jpg"},
                   {},
                   1}),
    [](const ::testing::TestParamInfo<Concurrent>& info) { return std::string(info.param.name); });

}  // namespace
