// The Rename button on the form over real folders: confirmation, progress, results, and what
// the user does while the run yields.
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/xattr.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "mainwindow/form/blocking_call.h"
#include "tests/form/form_fixture.h"
#include "tests/support/files.h"
#include "tests/support/stalling.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class RenameThroughFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = folder_.root();
        for (const char* name : {"img10.jpg", "img2.jpg", "img1.jpg", "keep.png"}) {
            writeFile(path_ / name, name);
        }
        // Each look at the clock finds it a frame later: the progress label draws every text.
        fixture_.clock = [this] { return form::Clock::time_point{} + 16ms * ticks_++; };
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
    int ticks_ = 0;
};

TEST_F(RenameThroughFormTest, OkRenamesTheListedFilesInTheListsOrderWithTheTickedAttributes) {
    ASSERT_TRUE(f().Command1.enabled());
    f().Check1.userClicked();
    f().Check3.userClicked();

    f().Command1.userClicked();

    ASSERT_FALSE(fixture_.boxes->shown.empty());
    EXPECT_EQ(fixture_.boxes->shown[0].prompt, "Вы действительно хотите этого?");
    EXPECT_EQ(fixture_.boxes->shown[0].title, "Ответь!");
    EXPECT_EQ(fixture_.boxes->shown[0].style, 33);
    EXPECT_EQ(fixture_.boxes->shown.size(), 1u);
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
    fixture_.boxes->answers = {MessageAnswer::cancel};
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
    EXPECT_TRUE(fixture_.boxes->shown.empty());
}

// A run faster than a frame per file: the progress label holds each text at once, but draws
// at most once a frame, and draws what it held back before each of the run's boxes, before a
// wait that lets the window paint, and at the end.
struct ProgressByFrame {
    const char* name;
    bool bystander;  // a file already bears the second new name: the run reports it
    bool waitsHandleEvents;
    std::vector<std::string> shown;
    std::string shownAtReport;  // what the label showed while the report was open
};

class ProgressByFrameTest : public ::testing::TestWithParam<ProgressByFrame> {
protected:
    void SetUp() override {
        for (const char* name : {"img10.jpg", "img2.jpg", "img1.jpg"}) {
            writeFile(folder_.root() / name, name);
        }
        if (GetParam().bystander) {
            writeFile(folder_.root() / "pix1.jpg", "bystander");
        }
        fixture_.clock = [] { return form::Clock::time_point{}; };  // the clock stands still
        fixture_.waiter.handlesEvents = GetParam().waitsHandleEvents;
        fixture_.create(folder_.root());
        fixture_.f().Label2.attach(&progress_);
        progress_.shown.clear();
    }
    void TearDown() override { fixture_.f().Label2.attach(nullptr); }

    TempFolder folder_;
    FormFixture fixture_;
    RecordingCaption progress_;
};

TEST_P(ProgressByFrameTest, TheLabelDrawsAtMostOnceAFrameAndEndsOnTheLastText) {
    const ProgressByFrame& row = GetParam();
    std::string shownAtReport;
    fixture_.boxes->whileShown = [&] {
        if (fixture_.boxes->shown.back().title == "Обшибочка вышла") {
            shownAtReport = progress_.shown.empty() ? "" : progress_.shown.back();
            EXPECT_EQ(fixture_.f().Label2.text(), shownAtReport);
        }
    };

    fixture_.f().Command1.userClicked();

    EXPECT_EQ(progress_.shown, row.shown);
    EXPECT_EQ(shownAtReport, row.shownAtReport);
    EXPECT_EQ(fixture_.f().Label2.text(), row.shown.back());
    EXPECT_EQ(fixture_.boxes->reports().size(), row.bystander ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressByFrameTest,
    ::testing::Values(ProgressByFrame{"first_and_last", false, false, {"1 из 3", "3 из 3"}, ""},
                      ProgressByFrame{
                          "last_before_the_report", true, false, {"1 из 4", "4 из 4"}, "4 из 4"},
                      ProgressByFrame{"each_before_a_wait_that_handles_events",
                                      false,
                                      true,
                                      {"1 из 3", "2 из 3", "3 из 3"},
                                      ""}),
    [](const ::testing::TestParamInfo<ProgressByFrame>& info) {
        return std::string(info.param.name);
    });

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
    EXPECT_EQ(fixture_.boxes->reports(),
              (std::vector<std::string>{"Не удалось переименовать файлов: 1\n"
                                        "img2.jpg -> pix1.jpg: файл с таким именем уже есть"}));
}

bool isReadOnly(const fs::path& file) {
#ifdef _WIN32
    return (::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
#else
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
#endif
}

void makeReadOnly(const fs::path& file) {
#ifdef _WIN32
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
#else
    ::chmod(file.c_str(), 0444);
#endif
}

using Call = StallingFileSystem::Call;

const std::string lateHeading = "Файловая система ответила после прерванного ожидания:\n";
const std::string toldLater =
    "; что стало с файлом, программа сообщит, когда файловая система ответит";

// The user gives up waiting for a call of the second file, img2.jpg -> pix1.jpg, read-only
// asked. No later call is made for it, none for the third file, and the report says what is
// known; once the call has answered, a second box says what became of the file.
struct GivenUpCall {
    const char* name;
    Call call;       // that hangs
    int letThrough;  // calls of that kind of the second file that answer first
    bool readOnlyBefore;
    std::string report;
    std::string late;  // empty when the report said all
    std::vector<std::string> namesAfter;
    bool readOnlyAfter;  // the second file, under the name it bears then
};

void PrintTo(const GivenUpCall& row, std::ostream* out) {
    *out << row.name;
}

// The machine's file system, of which a call can be made to hang.
class StallingRunTest : public RenameThroughFormTest {
protected:
    void SetUp() override {
        fixture_.fileSystem = files_;
        RenameThroughFormTest::SetUp();
    }
    void TearDown() override {
        files_->release();
        RenameThroughFormTest::TearDown();
    }
    static void waitForTheWorkers() {
        while (unfinishedWorkerTasks() > 0) {
            std::this_thread::sleep_for(1ms);
        }
    }

    std::shared_ptr<StallingFileSystem> files_ = std::make_shared<StallingFileSystem>();
};

class GivenUpCallTest : public StallingRunTest,
                        public ::testing::WithParamInterface<GivenUpCall> {};

TEST_P(GivenUpCallTest, MakesNoLaterCallAndTellsWhatBecameOfTheFile) {
    const GivenUpCall& row = GetParam();
    if (row.readOnlyBefore) {
        makeReadOnly(path_ / "img2.jpg");
    }
    f().Check1.userClicked();
    fixture_.shell.duringYield = [&] {
        files_->stallNext(row.call, row.letThrough);
        fixture_.waiter.givingUp = 1;
    };
    bool stalledWhenGivenUp = false;
    fixture_.waiter.beforeGivingUp = [&] { stalledWhenGivenUp = files_->stalled(10s); };

    f().Command1.userClicked();

    EXPECT_TRUE(stalledWhenGivenUp);
    EXPECT_FALSE(f().renameRunning());
    EXPECT_EQ(f().Label2.text(), "1 из 3");
    EXPECT_EQ(fixture_.boxes->reports(), std::vector<std::string>{row.report});

    // The file system answers.
    files_->release();
    waitForTheWorkers();
    f().lateOutcomesCame();

    EXPECT_EQ(namesIn(path_), row.namesAfter);
    EXPECT_EQ(readFile(path_ / "pix0.jpg"), "img1.jpg");
    EXPECT_EQ(readFile(path_ / "img10.jpg"), "img10.jpg");
    const fs::path second = path_ / (fs::exists(path_ / "pix1.jpg") ? "pix1.jpg" : "img2.jpg");
    EXPECT_EQ(readFile(second), "img2.jpg");
    EXPECT_EQ(isReadOnly(second), row.readOnlyAfter);
    std::vector<std::string> reports{row.report};
    if (!row.late.empty()) {
        reports.push_back(lateHeading + row.late);
    }
    EXPECT_EQ(fixture_.boxes->reports(), reports);
}

const std::vector<std::string> secondKept = {"img10.jpg", "img2.jpg", "keep.png", "pix0.jpg"};
const std::vector<std::string> secondRenamed = {"img10.jpg", "keep.png", "pix0.jpg", "pix1.jpg"};

INSTANTIATE_TEST_SUITE_P(
    Table, GivenUpCallTest,
    ::testing::Values(
        GivenUpCall{"attribute_read", Call::readAttributes, 0, false,
                    "Не удалось переименовать файлов: 1\n"
                    "img2.jpg -> pix1.jpg: файловая система не ответила, ожидание прервано",
                    "", secondKept, false},
        GivenUpCall{"attribute_reset", Call::setAttributes, 0, true,
                    "Не удалось переименовать файлов: 1\n"
                    "img2.jpg -> pix1.jpg: файловая система не ответила, ожидание прервано" +
                        toldLater,
                    "img2.jpg -> pix1.jpg: не переименован, атрибуты сброшены", secondKept, false},
        GivenUpCall{"rename", Call::move, 0, false,
                    "Неизвестно, переименованы ли файлы: 1\n"
                    "img2.jpg -> pix1.jpg: файловая система не ответила, ожидание прервано" +
                        toldLater,
                    "img2.jpg -> pix1.jpg: переименован, атрибуты не заданы", secondRenamed, false},
        GivenUpCall{"attribute_word", Call::setAttributes, 1, false,
                    "Не удалось задать атрибуты файлов: 1\n"
                    "img2.jpg -> pix1.jpg: файловая система не ответила, ожидание прервано" +
                        toldLater,
                    "img2.jpg -> pix1.jpg: переименован, атрибуты заданы", secondRenamed, true}),
    [](const ::testing::TestParamInfo<GivenUpCall>& info) { return std::string(info.param.name); });

// The rename answers while the report is still open: what became of the file is told once
// the report has been closed, not over it.
TEST_F(StallingRunTest, ALateOutcomeWhileTheReportIsOpenIsToldAfterIt) {
    fixture_.shell.duringYield = [&] {
        files_->stallNext(Call::move);
        fixture_.waiter.givingUp = 1;
    };
    fixture_.waiter.beforeGivingUp = [&] { ASSERT_TRUE(files_->stalled(10s)); };
    std::size_t boxesWhileTheReportWasOpen = 0;
    fixture_.boxes->whileShown = [&] {
        if (fixture_.boxes->shown.size() == 2) {  // the report
            files_->release();
            waitForTheWorkers();
            f().lateOutcomesCame();  // as the window's thread is woken during the box
            boxesWhileTheReportWasOpen = fixture_.boxes->shown.size();
        }
    };

    f().Command1.userClicked();

    EXPECT_EQ(boxesWhileTheReportWasOpen, 2u);
    ASSERT_EQ(fixture_.boxes->reports().size(), 2u);
    EXPECT_EQ(fixture_.boxes->reports()[1],
              lateHeading + "img2.jpg -> pix1.jpg: переименован, атрибуты заданы");
    EXPECT_EQ(readFile(path_ / "pix1.jpg"), "img2.jpg");
    EXPECT_EQ(readFile(path_ / "img10.jpg"), "img10.jpg");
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
    EXPECT_EQ(fixture_.boxes->reports(), row.reports);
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
