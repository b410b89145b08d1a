// The drive, folder and file lists of the form: what they list, when they raise their
// notifications, and how they keep to the folder and the drive they show.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "mainwindow/form/blocking_call.h"
#include "mainwindow/form/device_unavailable.h"
#include "selection/folder_paths.h"
#include "selection/path_text.h"
#include "tests/form/form_fixture.h"
#include "tests/support/files.h"
#include "tests/support/gate.h"
#include "tests/support/marking_file_system.h"
#include "tests/support/stalling.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

namespace {

std::optional<RuntimeError> errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        return error;
    }
    return std::nullopt;
}

// ---- Drive1 ----

#ifndef _WIN32
// Drives as Linux mount points, nested in one another.
class DriveListTest : public ::testing::Test {
protected:
    void make(const fs::path& working = "/") {
        folders_ = platformFolders(drives_, platformFileSystem());
        list_ = std::make_unique<form::DriveList>(folders_, working);
        list_->changed.connect([this] {
            ++changes_;
            driveWhenRaised_ = list_->drive();
        });
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < list_->rowCount(); ++row) {
            texts.push_back(list_->rowText(row));
        }
        return texts;
    }

    std::shared_ptr<FixedDrives> drives_ = std::make_shared<FixedDrives>(
        std::vector<fs::path>{"/", "/media/usb", "/media/usb/inner", "/mnt/share", "/nowhere"});
    std::shared_ptr<FolderSource> folders_;
    std::unique_ptr<form::DriveList> list_;
    int changes_ = 0;
    fs::path driveWhenRaised_;
};

TEST_F(DriveListTest, ListsEveryDriveOnceWithTheRootInNaturalOrder) {
    drives_->mountPoints = {"/mnt/share", "/media/usb", "/mnt/share/", "/media/Ёмкость 2"};
    make();
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"/", "/media/usb", "/media/Ёмкость 2", "/mnt/share"}));
}

// The root is listed whichever drive the list starts on, though the machine names it not.
TEST_F(DriveListTest, ListsTheRootWhenItStartsOnAnotherDrive) {
    drives_->mountPoints = {"/mnt/share", "/media/usb"};
    make("/media/usb/photos");
    EXPECT_EQ(list_->drive(), fs::path("/media/usb"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"/", "/media/usb", "/mnt/share"}));
}

TEST_F(DriveListTest, StartsOnTheDriveOfTheWorkingFolder) {
    TempFolder folder;
    drives_->mountPoints.push_back(folder.root());
    make(folder.folder("inside/deeper"));
    EXPECT_EQ(list_->drive(), folder.root());
}

struct DriveCase {
    const char* name;
    const char* path;
    const char* drive;
    int changes;
};

class SetDriveTest : public DriveListTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(SetDriveTest, ChoosesTheDriveThatHoldsThePath) {
    make();
    list_->setDrive(GetParam().path);
    EXPECT_EQ(list_->drive(), fs::path(GetParam().drive));
    EXPECT_EQ(changes_, GetParam().changes);
    if (changes_ > 0) {
        EXPECT_EQ(driveWhenRaised_, fs::path(GetParam().drive));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetDriveTest,
    ::testing::Values(DriveCase{"nested_mount_point", "/media/usb/inner/x/y", "/media/usb/inner",
                                1},
                      DriveCase{"below_a_mount_point", "/media/usb/photos", "/media/usb", 1},
                      DriveCase{"mount_point_with_a_slash", "/mnt/share/", "/mnt/share", 1},
                      DriveCase{"name_that_only_begins_alike", "/media/usbstick/a", "/", 0},
                      DriveCase{"under_no_other_drive", "/home/ann", "/", 0},
                      DriveCase{"drive_that_cannot_be_read", "/nowhere", "/nowhere", 1},
                      DriveCase{"detour_out_of_a_drive", "/media/usb/../x", "/", 0}),
    [](const ::testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.name); });

TEST_F(DriveListTest, AnotherPathOnTheSameDriveRaisesNothing) {
    make();
    list_->setDrive("/media/usb/a");
    list_->setDrive("/media/usb/b/c");
    list_->setDrive("/media/usb");
    EXPECT_EQ(changes_, 1);
    list_->setDrive("/etc");
    EXPECT_EQ(list_->drive(), fs::path("/"));
    EXPECT_EQ(changes_, 2);
}

TEST_F(DriveListTest, UserPickRaisesOnceAndAPickOfTheChosenDriveNothing) {
    make();
    list_->userPicked(0);  // "/", the chosen drive
    EXPECT_EQ(changes_, 0);
    list_->userPicked(1);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(list_->drive(), fs::path(rows()[1]));
    EXPECT_EQ(driveWhenRaised_, list_->drive());
}

TEST_F(DriveListTest, OpeningTheListShowsDrivesMountedSince) {
    make();
    drives_->mountPoints.push_back("/media/new");
    list_->userOpensList();
    const std::vector<std::string> shown = rows();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "/media/new"), shown.end());
    EXPECT_EQ(list_->drive(), fs::path("/"));
    EXPECT_EQ(changes_, 0);
}
#else
// Drives as Windows drive roots, shown by their letters.
struct WindowsDriveCase {
    const wchar_t* path;
    const wchar_t* drive;
    int changes;
};

class WindowsDriveListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list_ = std::make_unique<form::DriveList>(platformFolders(drives_, platformFileSystem()),
                                                  fs::path(L"C:\\Users"));
        list_->changed.connect([this] { ++changes_; });
    }
    std::shared_ptr<FixedDrives> drives_ =
        std::make_shared<FixedDrives>(std::vector<fs::path>{L"Z:\\", L"C:\\", L"a:\\", L"D:\\"});
    std::unique_ptr<form::DriveList> list_;
    int changes_ = 0;
};

TEST_F(WindowsDriveListTest, ShowsEachDriveByItsLetterAndStartsOnTheWorkingFoldersDrive) {
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < list_->rowCount(); ++row) {
        rows.push_back(list_->rowText(row));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"a:", "c:", "d:", "z:"}));
    EXPECT_EQ(list_->drive(), fs::path(L"C:\\"));
}

class WindowsSetDriveTest : public WindowsDriveListTest,
                            public ::testing::WithParamInterface<WindowsDriveCase> {};

TEST_P(WindowsSetDriveTest, ChoosesTheDriveThatHoldsThePath) {
    list_->setDrive(GetParam().path);
    EXPECT_EQ(list_->drive(), fs::path(GetParam().drive));
    EXPECT_EQ(changes_, GetParam().changes);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowsSetDriveTest,
                         ::testing::Values(WindowsDriveCase{L"D:\\photos\\2020", L"D:\\", 1},
                                           WindowsDriveCase{L"d:", L"d:\\", 1},
                                           WindowsDriveCase{L"Z:/tmp/", L"Z:\\", 1},
                                           WindowsDriveCase{L"C:\\Windows", L"C:\\", 0}));
#endif

// A view that remembers the rows and the chosen row it was told of.
class RecordingList : public form::ListView {
public:
    std::vector<std::string> rows;
    std::size_t current = 0;
    void showRows(const form::RowSource& source) override {
        rows.clear();
        for (std::size_t row = 0; row < source.rowCount(); ++row) {
            rows.push_back(source.rowText(row));
        }
    }
    void showCurrent(std::size_t row) override { current = row; }
};

TEST(DriveListViewTest, AViewIsToldTheRowsAndTheChosenDriveWhenItAttaches) {
    TempFolder folder;
    const auto drives =
        std::make_shared<FixedDrives>(std::vector<fs::path>{temporaryDrive(), folder.root()});
    form::DriveList list(platformFolders(drives, platformFileSystem()), folder.root());
    RecordingList view;
    list.attach(&view);
    EXPECT_EQ(view.rows,
              (std::vector<std::string>{shownDrive(temporaryDrive()), shownDrive(folder.root())}));
    EXPECT_EQ(view.current, 1u);
    list.attach(nullptr);
}

// ---- Dir1 ----

class FolderListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"photos/2020", "photos/2019", "photos/10", "photos/9", "photos/.cache", "music"}) {
            folder_.folder(name);
        }
        folder_.file("photos/cover.jpg");
        folder_.file("notes.txt");
        make({temporaryDrive(), folder_.root()}, folder_.root());
    }
    void make(std::vector<fs::path> drives, const fs::path& working) {
        drives_ = std::make_shared<FixedDrives>(std::move(drives));
        folders_ = platformFolders(drives_, platformFileSystem());
        list_ = std::make_unique<form::FolderList>(folders_, waiter_, working);
        list_->changed.connect([this] {
            ++changes_;
            pathWhenRaised_ = list_->path();
        });
        list_->openFailed = [this](std::exception_ptr) { ++openFailures_; };
    }
    // "text/depth/open" for each row.
    std::vector<std::string> rows() const {
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < list_->rowCount(); ++row) {
            texts.push_back(list_->rowText(row) + "/" + std::to_string(list_->rowDepth(row)) +
                            (list_->rowOpen(row) ? "/open" : ""));
        }
        return texts;
    }
    std::size_t rowNamed(const std::string& text) const {
        for (std::size_t row = 0; row < list_->rowCount(); ++row) {
            if (list_->rowText(row) == text) {
                return row;
            }
        }
        return list_->rowCount();
    }

    TempFolder folder_;
    PlainWaiter waiter_;
    std::shared_ptr<FixedDrives> drives_;
    std::shared_ptr<FolderSource> folders_;
    std::unique_ptr<form::FolderList> list_;
    int changes_ = 0;
    int openFailures_ = 0;
    fs::path pathWhenRaised_;
};

TEST_F(FolderListTest, ShowsTheChainFromTheDriveThenTheSubfoldersInNaturalOrder) {
    list_->setPath(folder_.root() / "photos");
    EXPECT_EQ(rows(),
              (std::vector<std::string>{shownPath(folder_.root()) + "/0/open", "photos/1/open",
                                        "9/2", "10/2", "2019/2", "2020/2"}));
}

TEST_F(FolderListTest, ChainStartsAtTheSystemRootOnItsDrive) {
    make({temporaryDrive()}, folder_.root() / "photos");
    std::vector<std::string> expected = {shownPath(temporaryDrive()) + "/0/open"};
    for (const auto& step : folder_.root().relative_path() / "photos") {
        expected.push_back(shownPath(step) + "/" + std::to_string(expected.size()) + "/open");
    }
    const std::string depth = std::to_string(expected.size());
    for (const char* name : {"9", "10", "2019", "2020"}) {
        expected.push_back(std::string(name) + "/" + depth);
    }
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(list_->path(), folder_.root() / "photos");
}

struct PathCase {
    const char* name;
    const char* written;  // after the temporary folder's root
    const char* opened;
    int changes;
};

class PathWriteTest : public FolderListTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathWriteTest, RaisesOnlyOnARealChange) {
    list_->setPath(pathOfText(textOfPath(folder_.root()) + GetParam().written));
    const fs::path expected = pathOfText(textOfPath(folder_.root()) + GetParam().opened);
    EXPECT_EQ(list_->path(), expected);
    EXPECT_EQ(changes_, GetParam().changes);
    if (changes_ > 0) {
        EXPECT_EQ(pathWhenRaised_, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathWriteTest,
    ::testing::Values(PathCase{"subfolder", "/photos", "/photos", 1},
                      PathCase{"subfolder_with_a_trailing_slash", "/photos/", "/photos", 1},
                      PathCase{"the_open_folder", "", "", 0},
                      PathCase{"the_open_folder_with_a_trailing_slash", "/", "", 0},
                      PathCase{"the_open_folder_by_a_detour", "/photos/./..", "", 0}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(FolderListTest, AFolderThatCannotBeOpenedThrowsAndStays) {
    list_->setPath(folder_.root() / "photos");
    const std::vector<std::string> before = rows();
    for (const char* name : {"missing", "notes.txt"}) {
        const auto error = errorOf([&] { list_->setPath(folder_.root() / name); });
        ASSERT_TRUE(error.has_value()) << name;
        EXPECT_EQ(error->number(), 68);
        EXPECT_EQ(error->description(), "Устройство недоступно");
    }
    EXPECT_EQ(list_->path(), folder_.root() / "photos");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(changes_, 1);
}

TEST_F(FolderListTest, OpenDriveOpensTheFolderLastOpenOnIt) {
    const fs::path first = folder_.folder("first");
    const fs::path second = folder_.folder("second");
    folder_.folder("first/work");
    folder_.folder("second/deep");
    make({temporaryDrive(), first, second}, first / "work");
    list_->openDrive(second);
    EXPECT_EQ(list_->path(), second);
    list_->setPath(second / "deep");
    list_->openDrive(first);
    EXPECT_EQ(list_->path(), first / "work");
    list_->openDrive(second);
    EXPECT_EQ(list_->path(), second / "deep");
    list_->openDrive(second);
    EXPECT_EQ(list_->path(), second / "deep");
    EXPECT_EQ(changes_, 4);
}

TEST_F(FolderListTest, OpenDriveOfAnUnreadableDriveThrowsAndStays) {
    const fs::path gone = folder_.root() / "gone";
    drives_->mountPoints.push_back(gone);
    list_->setPath(folder_.root() / "music");
    const int before = changes_;
    const auto error = errorOf([&] { list_->openDrive(gone); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), 68);
    EXPECT_EQ(list_->path(), folder_.root() / "music");
    EXPECT_EQ(changes_, before);
}

TEST_F(FolderListTest, OpenDriveFallsBackWhenItsFolderWasRemoved) {
    const fs::path other = folder_.folder("other");
    folder_.folder("other/a/b");
    drives_->mountPoints.push_back(other);
    list_->setPath(other / "a/b");
    list_->openDrive(folder_.root());
    fs::remove(other / "a/b");
    list_->openDrive(other);
    EXPECT_EQ(list_->path(), other / "a");
}

TEST_F(FolderListTest, UserOpensASubfolderOrTheDrivesRoot) {
    list_->setPath(folder_.root() / "photos");
    list_->userOpened(rowNamed("2020"));
    EXPECT_EQ(list_->path(), folder_.root() / "photos/2020");
    list_->userOpened(0);
    EXPECT_EQ(list_->path(), folder_.root());
    EXPECT_EQ(changes_, 3);
}

#ifndef _WIN32
// Windows names are UTF-16: no name there is a byte string that is not text.
TEST_F(FolderListTest, UserOpensANonUtf8FolderByItsBytes) {
    const std::string name = "\xff-raw";
    folder_.folder(name);
    list_->setPath(folder_.root());
    const std::size_t row = rowNamed("\uFFFD-raw");
    ASSERT_LT(row, list_->rowCount());
    list_->userOpened(row);
    EXPECT_EQ(list_->path().native(), (folder_.root() / name).native());
}
#endif

TEST_F(FolderListTest, UserOpenOfAVanishedFolderIsReportedAndTheListStays) {
    list_->setPath(folder_.root() / "photos");
    const std::size_t row = rowNamed("2020");
    fs::remove(folder_.root() / "photos/2020");
    list_->userOpened(row);
    EXPECT_EQ(openFailures_, 1);
    EXPECT_EQ(list_->path(), folder_.root() / "photos");
}

TEST_F(FolderListTest, KeepsTheIdentityOfTheFolderItOpened) {
    list_->setPath(folder_.root() / "photos");
    const ChosenFolder opened = list_->chosen();
    fs::rename(folder_.root() / "photos", folder_.root() / "moved");
    fs::create_directory(folder_.root() / "photos");
    EXPECT_EQ(list_->chosen(), opened);
    list_->setPath(folder_.root() / "music");
    list_->setPath(folder_.root() / "photos");
    EXPECT_NE(list_->chosen().identity, opened.identity);
}

// ---- Dir1 on a folder that answers slowly or not at all ----

enum class Opening { write, drive, user };
// How a folder answers: quickly, slowly (longer than the drive's limit), or not until the
// test ends.
enum class Answers { quickly, slowly, never };
enum class Outcome { opened, stays, deviceUnavailable };

constexpr std::chrono::milliseconds driveLimit{50};
constexpr std::chrono::milliseconds slowAnswer{300};
// Escape is pressed once a wait has lasted this long, well past the drive's limit.
constexpr std::chrono::milliseconds escapeAfter{200};

struct SlowCase {
    const char* name;
    Opening opening;
    Answers opens;  // opening the folder and reading its first entry
    Answers reads;  // reading the whole folder
    bool escape;
    Outcome outcome;
};

void PrintTo(const SlowCase& slow, std::ostream* out) {
    *out << slow.name;
}

class SlowFolderTest : public ::testing::TestWithParam<SlowCase> {
protected:
    void SetUp() override {
        drive_ = folder_.folder("drive");
        folder_.folder("drive/inner");
        folders_ = std::make_shared<StallingFolderSource>(
            std::vector<fs::path>{rootOf(folder_.root()), folder_.root()}, platformFileSystem());
        list_ = std::make_unique<form::FolderList>(folders_, waiter_, folder_.root());
        list_->driveAnswerLimit = driveLimit;
        list_->changed.connect([this] { ++changes_; });
        list_->openFailed = [this](std::exception_ptr) { ++reports_; };
    }
    // A read left waiting goes on and ends before its folders go.
    void TearDown() override {
        gate_->open();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (unfinishedWorkerTasks() > 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Each call for the folder "drive" alone answers as the case says.
    void answerAs(Answers opens, Answers reads) {
        folders_->setBefore([gate = gate_.shared(), drive = drive_, opens, reads](
                                StallingFolderSource::Call call, const fs::path& folder) {
            const Answers how = call == StallingFolderSource::Call::answers ? opens : reads;
            if (folder != drive || how == Answers::quickly) {
                return;
            }
            if (how == Answers::slowly) {
                std::this_thread::sleep_for(slowAnswer);
            } else {
                gate->pass();
            }
        });
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < list_->rowCount(); ++row) {
            texts.push_back(list_->rowText(row) + "/" + std::to_string(list_->rowDepth(row)));
        }
        return texts;
    }
    std::size_t rowNamed(const std::string& text) const {
        for (std::size_t row = 0; row < list_->rowCount(); ++row) {
            if (list_->rowText(row) == text) {
                return row;
            }
        }
        return list_->rowCount();
    }

    TempFolder folder_;
    fs::path drive_;
    SharedGate gate_;
    TimedWaiter waiter_;
    std::shared_ptr<StallingFolderSource> folders_;
    std::unique_ptr<form::FolderList> list_;
    int changes_ = 0;
    int reports_ = 0;
};

// A folder is waited for however long it takes and only the user gives it up; a drive must
// answer within its limit, and then may take as long as it needs.
TEST_P(SlowFolderTest, IsWaitedForOffTheFormsThread) {
    const SlowCase& slow = GetParam();
    const std::vector<std::string> before = rows();
    if (slow.opening == Opening::user) {
        list_->setPath(drive_ / "inner");
    }
    answerAs(slow.opens, slow.reads);
    waiter_.giveUpAfter = slow.escape ? std::optional(escapeAfter) : std::nullopt;
    changes_ = 0;

    const auto error = errorOf([&] {
        switch (slow.opening) {
            case Opening::write:
                list_->setPath(drive_);
                break;
            case Opening::drive:
                list_->openDrive(drive_);
                break;
            case Opening::user:
                list_->userOpened(rowNamed("drive"));
                break;
        }
    });

    EXPECT_EQ(error.has_value(), slow.outcome == Outcome::deviceUnavailable);
    if (error) {
        EXPECT_EQ(error->number(), 68);
    }
    EXPECT_EQ(reports_, 0);
    EXPECT_GT(waiter_.waitsWhileRunning, 0);
    if (slow.outcome == Outcome::opened) {
        EXPECT_EQ(list_->path(), drive_);
        EXPECT_EQ(changes_, 1);
        const std::vector<std::string> shown = rows();
        EXPECT_NE(std::find(shown.begin(), shown.end(), "inner/2"), shown.end());
    } else {
        EXPECT_EQ(list_->path(), slow.opening == Opening::user ? drive_ / "inner" : folder_.root());
        EXPECT_EQ(changes_, 0);
        if (slow.opening != Opening::user) {
            EXPECT_EQ(rows(), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlowFolderTest,
    ::testing::Values(SlowCase{"write_slow_read", Opening::write, Answers::quickly, Answers::slowly,
                               false, Outcome::opened},
                      SlowCase{"write_hanging_read_escape", Opening::write, Answers::quickly,
                               Answers::never, true, Outcome::stays},
                      SlowCase{"write_hanging_open_escape", Opening::write, Answers::never,
                               Answers::quickly, true, Outcome::stays},
                      SlowCase{"user_slow_read", Opening::user, Answers::quickly, Answers::slowly,
                               false, Outcome::opened},
                      SlowCase{"user_hanging_read_escape", Opening::user, Answers::quickly,
                               Answers::never, true, Outcome::stays},
                      SlowCase{"drive_slow_read", Opening::drive, Answers::quickly, Answers::slowly,
                               false, Outcome::opened},
                      SlowCase{"drive_slow_open", Opening::drive, Answers::slowly, Answers::quickly,
                               false, Outcome::deviceUnavailable},
                      SlowCase{"drive_hanging_open", Opening::drive, Answers::never,
                               Answers::quickly, false, Outcome::deviceUnavailable},
                      SlowCase{"drive_hanging_read_escape", Opening::drive, Answers::quickly,
                               Answers::never, true, Outcome::deviceUnavailable}),
    [](const ::testing::TestParamInfo<SlowCase>& info) { return std::string(info.param.name); });

// ---- File1 ----

class FileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"a.jpg", "b.JPG", "c.txt", "img10.jpg", "img2.jpg", ".dot.jpg", "secret.jpg"}) {
            folder_.file(name);
        }
        folder_.folder("sub.jpg");
        folder_.file("sub.jpg/inner.jpg");
#ifdef _WIN32
        // The listing itself tells the hidden bit, and a dot-name is not hidden by its name.
        markHidden(folder_.root() / "secret.jpg");
        markHidden(folder_.root() / ".dot.jpg");
        folders_ = platformFolders(
            std::make_shared<FixedDrives>(std::vector<fs::path>{temporaryDrive()}), files_);
#else
        files_->hiddenFiles.insert((folder_.root() / "secret.jpg").native());
        folders_ = std::make_shared<LinuxFolderSource>(
            std::make_shared<FixedDrives>(std::vector<fs::path>{"/"}), files_);
#endif
        list_ = std::make_unique<form::FileList>(folders_, waiter_, folder_.root());
        list_->pathChanged.connect([this] {
            ++pathChanges_;
            listedWhenRaised_ = entries();
        });
        list_->patternChanged.connect([this] {
            ++patternChanges_;
            listedWhenRaised_ = entries();
        });
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (std::int64_t i = 0; i < list_->count(); ++i) {
            names.push_back(list_->entry(i));
        }
        return names;
    }

    TempFolder folder_;
    PlainWaiter waiter_;
    std::shared_ptr<MarkingFileSystem> files_ = std::make_shared<MarkingFileSystem>();
    std::shared_ptr<FolderSource> folders_;
    std::unique_ptr<form::FileList> list_;
    int pathChanges_ = 0;
    int patternChanges_ = 0;
    std::vector<std::string> listedWhenRaised_;
};

// The first list is read when the pattern is first written: a list of "*.*" read before
// would never be seen.
TEST_F(FileListTest, StartsOnTheWorkingFolderAndReadsNothingBeforeItsPattern) {
    EXPECT_EQ(list_->path(), folder_.root());
    EXPECT_EQ(list_->pattern(), "*.*");
    EXPECT_FALSE(list_->showHidden());
    EXPECT_EQ(list_->count(), 0);
    EXPECT_EQ(waiter_.waits, 0);
    list_->setPattern("*.*");
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"a.jpg", "b.JPG", "c.txt", "img2.jpg", "img10.jpg"}));
}

struct PatternCase {
    const char* name;
    const char* pattern;
    std::vector<std::string> listed;
};

class PatternWriteTest : public FileListTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(PatternWriteTest, ListsAtOnceAndRaisesOnce) {
    list_->setPattern(GetParam().pattern);
    EXPECT_EQ(entries(), GetParam().listed);
    EXPECT_EQ(list_->pattern(), GetParam().pattern);
    EXPECT_EQ(patternChanges_, 1);
    EXPECT_EQ(listedWhenRaised_, GetParam().listed);
    EXPECT_EQ(pathChanges_, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PatternWriteTest,
    ::testing::Values(
        PatternCase{"jpg_in_any_case", "*.jpg", {"a.jpg", "b.JPG", "img2.jpg", "img10.jpg"}},
        PatternCase{"half_typed", "*.jp", {}},
        PatternCase{"two_parts", "img*; *.txt", {"c.txt", "img2.jpg", "img10.jpg"}},
        PatternCase{"one_character", "?.*", {"a.jpg", "b.JPG", "c.txt"}},
        PatternCase{"empty", "", {}}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

TEST_F(FileListTest, PathWriteRaisesOnceAfterReading) {
    list_->setPattern("*.*");
    patternChanges_ = 0;
    list_->setPath(folder_.root() / "sub.jpg/");
    EXPECT_EQ(list_->path(), folder_.root() / "sub.jpg");
    EXPECT_EQ(pathChanges_, 1);
    EXPECT_EQ(listedWhenRaised_, std::vector<std::string>{"inner.jpg"});
    EXPECT_EQ(patternChanges_, 0);
}

// Every write reads the folder again and raises its notification, the same value or not.
TEST_F(FileListTest, WritesOfTheSameValueReadAgainAndRaise) {
    list_->setPattern("*.*");
    folder_.file("new.jpg");
    list_->setPattern("*.*");
    EXPECT_EQ(patternChanges_, 2);
    EXPECT_NE(std::find(listedWhenRaised_.begin(), listedWhenRaised_.end(), "new.jpg"),
              listedWhenRaised_.end());
    folder_.file("newer.jpg");
    list_->setPath(pathOfText(textOfPath(folder_.root()) + "/sub.jpg/.."));
    EXPECT_EQ(list_->path(), folder_.root());
    EXPECT_EQ(pathChanges_, 1);
    EXPECT_NE(std::find(listedWhenRaised_.begin(), listedWhenRaised_.end(), "newer.jpg"),
              listedWhenRaised_.end());
}

TEST_F(FileListTest, ShowHiddenAndRefreshReadAgainWithoutRaising) {
    list_->setPattern("*.jpg");
    patternChanges_ = 0;
    list_->setShowHidden(true);
    EXPECT_EQ(entries(), (std::vector<std::string>{".dot.jpg", "a.jpg", "b.JPG", "img2.jpg",
                                                   "img10.jpg", "secret.jpg"}));
    list_->setShowHidden(false);
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.jpg", "b.JPG", "img2.jpg", "img10.jpg"}));
    folder_.file("img3.jpg");
    fs::remove(folder_.root() / "a.jpg");
    list_->refresh();
    EXPECT_EQ(entries(), (std::vector<std::string>{"b.JPG", "img2.jpg", "img3.jpg", "img10.jpg"}));
    EXPECT_EQ(patternChanges_, 0);
    EXPECT_EQ(pathChanges_, 0);
}

#ifndef _WIN32
// Windows names are UTF-16: no name there is a byte string that is not text.
TEST_F(FileListTest, ANonUtf8NameIsShownReadablyAndKeptExactly) {
    const std::string name = "\xff\xfe-photo.jpg";
    folder_.file(name);
    list_->setPattern("*photo*");
    ASSERT_EQ(list_->count(), 1);
    EXPECT_EQ(list_->entry(0), name);
    EXPECT_EQ(list_->rowText(0), "\uFFFD\uFFFD-photo.jpg");
}
#endif

TEST_F(FileListTest, AnEntryOutsideTheListIsEmpty) {
    list_->setPattern("*.*");
    ASSERT_EQ(list_->count(), 5);
    for (const std::int64_t position : {std::int64_t{-1}, std::int64_t{5}, std::int64_t{1} << 40}) {
        EXPECT_EQ(list_->entry(position), "") << position;
    }
}

TEST_F(FileListTest, AFolderThatCannotBeReadListsNothing) {
    list_->setPattern("*.*");
    list_->setPath(folder_.root() / "missing");
    EXPECT_EQ(list_->count(), 0);
    EXPECT_EQ(pathChanges_, 1);
}

}  // namespace
