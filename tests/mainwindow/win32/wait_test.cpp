// What the Win32 window does while it waits for a folder or a file that does not answer at
// once: it stays alive, holds the user's input back and hands it on afterwards, shows a busy
// cursor, gives the wait up on Escape, and ends on Exit or the close box, between two files
// of a run.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "mainwindow/form/blocking_call.h"
#include "platform/windows/folder_source.h"
#include "tests/mainwindow/win32/window_fixture.h"
#include "tests/support/files.h"
#include "tests/support/stalling.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;
using namespace bastrel::testing;

// The machine's folders, but that reading the files of a folder waits for the gate while it
// is closed.
class GatedFolders : public FolderSource {
public:
    GatedFolders()
        : real_(std::make_shared<WindowsFolderSource>(std::make_shared<LogicalDrives>())),
          gate_(::CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}
    ~GatedFolders() override { ::CloseHandle(gate_); }

    void close() { ::ResetEvent(gate_); }
    void open() { ::SetEvent(gate_); }

    std::vector<fs::path> drives() override { return real_->drives(); }
    bool answers(const fs::path& folder) override { return real_->answers(folder); }
    std::optional<FolderListing> readFolder(const fs::path& folder) override {
        return real_->readFolder(folder);
    }
    NameList readMatchingFiles(const fs::path& folder, const FilePattern& pattern,
                               bool showHidden) override {
        ::WaitForSingleObject(gate_, INFINITE);
        return real_->readMatchingFiles(folder, pattern, showHidden);
    }

private:
    std::shared_ptr<FolderSource> real_;
    HANDLE gate_;
};

// Runs once on the window's thread after the time, from a timer that the wait handles.
class Later {
public:
    Later(std::chrono::milliseconds after, std::function<void()> action) {
        current() = std::move(action);
        timer_ = ::SetTimer(nullptr, 0, static_cast<UINT>(after.count()), fire);
    }
    ~Later() {
        ::KillTimer(nullptr, timer_);
        current() = nullptr;
    }
    Later(const Later&) = delete;
    Later& operator=(const Later&) = delete;

private:
    static std::function<void()>& current() {
        static std::function<void()> action;
        return action;
    }
    static void CALLBACK fire(HWND, UINT, UINT_PTR timer, DWORD) {
        ::KillTimer(nullptr, timer);
        if (auto action = std::move(current())) {
            current() = nullptr;
            action();
        }
    }
    UINT_PTR timer_ = 0;
};

class Win32WaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(folder_.root() / "a.jpg");
        writeFile(folder_.root() / "b.txt");
        fixture_ = std::make_unique<WindowFixture>(folder_.root(), folders_);
        ASSERT_EQ(fixture_->rowCount("File1"), 1);
    }
    void TearDown() override {
        folders_->open();
        while (unfinishedWorkerTasks() > 0) {
            ::Sleep(1);
        }
        fixture_.reset();
    }
    // A new pattern makes the file list read the folder again: with the gate closed, that
    // waits until something opens it or gives the wait up.
    void typeAPatternThatWaits() {
        folders_->close();
        const HWND edit = fixture_->editOf("oldname");
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        ::SendMessageW(edit, WM_CHAR, L'*', 1);
    }

    TempFolder folder_;
    std::shared_ptr<GatedFolders> folders_ = std::make_shared<GatedFolders>();
    std::unique_ptr<WindowFixture> fixture_;
};

TEST_F(Win32WaitTest, InputDuringAWaitIsHandedOnAfterItAndABusyCursorShows) {
    const HWND prefix = fixture_->control("newname1");
    ::SendMessageW(prefix, EM_SETSEL, 3, 3);
    ::PostMessageW(prefix, WM_CHAR, L'x', 1);
    ::PostMessageW(prefix, WM_CHAR, L'y', 1);
    std::string prefixDuringTheWait;
    bool busyDuringTheWait = false;
    Later opening(std::chrono::milliseconds(700), [&] {
        prefixDuringTheWait = fixture_->form().newname1.text();
        busyDuringTheWait = fixture_->window().waiter().busyCursorShown();
        folders_->open();
    });

    typeAPatternThatWaits();

    EXPECT_EQ(prefixDuringTheWait, "pix");
    EXPECT_TRUE(busyDuringTheWait);
    EXPECT_FALSE(fixture_->window().waiter().busyCursorShown());
    EXPECT_EQ(fixture_->form().File1.pattern(), "*");
    EXPECT_EQ(fixture_->rowCount("File1"), 2);
    pump();
    EXPECT_EQ(textOf(prefix), "pixxy");
    EXPECT_EQ(fixture_->form().newname1.text(), "pixxy");
}

TEST_F(Win32WaitTest, EscapeGivesTheWaitUpAndTheListShowsNothing) {
    ::PostMessageW(fixture_->editOf("oldname"), WM_KEYDOWN, VK_ESCAPE, 1);
    typeAPatternThatWaits();
    EXPECT_EQ(fixture_->form().File1.count(), 0);
    EXPECT_EQ(fixture_->rowCount("File1"), 0);
    EXPECT_TRUE(::IsWindowVisible(fixture_->window().window()));
}

TEST_F(Win32WaitTest, AboutChosenDuringAWaitOpensAfterIt) {
    bool openDuringTheWait = true;
    ::PostMessageW(fixture_->window().window(), WM_COMMAND,
                   MAKEWPARAM(win32::menuItemId("about"), 0), 0);
    Later opening(std::chrono::milliseconds(100), [&] {
        openDuringTheWait = fixture_->window().infoWindows().about() != nullptr;
        folders_->open();
    });
    typeAPatternThatWaits();
    EXPECT_FALSE(openDuringTheWait);
    pump();
    EXPECT_NE(fixture_->window().infoWindows().about(), nullptr);
}

struct Ending {
    const char* name;
    UINT message;
    WPARAM wParam;
};

class Win32EndDuringAWaitTest : public Win32WaitTest,
                                public ::testing::WithParamInterface<Ending> {};

// The call may never return: the process ends without waiting for it (here the test's hook
// stands in for _exit).
TEST_P(Win32EndDuringAWaitTest, EndsTheProgramAtOnce) {
    int ends = 0;
    bool openAtTheEnd = true;
    fixture_->window().waiter().setProcessEnd([&] {
        ++ends;
        openAtTheEnd = ::IsWindowVisible(fixture_->window().window()) != FALSE;
    });
    ::PostMessageW(fixture_->window().window(), GetParam().message, GetParam().wParam, 0);
    typeAPatternThatWaits();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(openAtTheEnd);
    EXPECT_TRUE(fixture_->form().stopRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Win32EndDuringAWaitTest,
    ::testing::Values(Ending{"exit", WM_COMMAND,
                             MAKEWPARAM(static_cast<WORD>(win32::menuItemId("ext")), 0)},
                      Ending{"close_box", WM_SYSCOMMAND, SC_CLOSE}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// A run over the machine's files, of which a test has one call hang until it lets it go.
class Win32RunWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"img1.jpg", "img2.jpg", "img3.jpg"}) {
            writeFile(folder_.root() / name, name);
        }
        fixture_ = std::make_unique<WindowFixture>(folder_.root(), nullptr, files_);
        ASSERT_EQ(fixture_->rowCount("File1"), 3);
        fixture_->click("Check1");  // read-only: a later attribute call would show
    }
    void TearDown() override {
        files_->release();
        while (unfinishedWorkerTasks() > 0) {
            ::Sleep(1);
        }
        fixture_.reset();
    }
    bool readOnly(const std::string& name) const {
        const DWORD attributes = ::GetFileAttributesW((folder_.root() / name).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    }
    // Handles messages until the boxes seen number `count`, for ten seconds at most.
    static void pumpUntilBoxes(const BoxAnswerer& boxes, std::size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (boxes.seen.size() < count && std::chrono::steady_clock::now() < end) {
            pumpFor(std::chrono::milliseconds(5));
        }
    }

    TempFolder folder_;
    std::shared_ptr<StallingFileSystem> files_ = std::make_shared<StallingFileSystem>();
    std::unique_ptr<WindowFixture> fixture_;
};

using StalledCall = StallingFileSystem::Call;

struct GivenUp {
    const char* name;
    StalledCall call;
    std::vector<std::string> texts;  // of the run's report, then of the late box
    std::vector<std::string> namesAfter;
};

void PrintTo(const GivenUp& row, std::ostream* out) {
    *out << row.name;
}

class Win32EscapeDuringARunTest : public Win32RunWaitTest,
                                  public ::testing::WithParamInterface<GivenUp> {};

// Escape while a call of the first file hangs: no later call is made for it (read-only is
// not set) nor for the next files, the report says what is known and, once the call has
// answered, a second box says what became of the file.
TEST_P(Win32EscapeDuringARunTest, MakesNoLaterCallAndTellsTheTruth) {
    const GivenUp& row = GetParam();
    BoxAnswerer boxes;
    files_->stallNext(row.call);
    Later escape(std::chrono::milliseconds(200),
                 [&] { ::PostMessageW(fixture_->control("Command1"), WM_KEYDOWN, VK_ESCAPE, 1); });

    fixture_->click("Command1");
    pumpUntilBoxes(boxes, 2);

    EXPECT_FALSE(fixture_->form().renameRunning());
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].title, "Обшибочка вышла");
    EXPECT_EQ(boxes.seen[1].text, row.texts.front());
    EXPECT_EQ(namesIn(folder_.root()),
              (std::vector<std::string>{"img1.jpg", "img2.jpg", "img3.jpg"}));

    files_->release();
    while (unfinishedWorkerTasks() > 0) {
        ::Sleep(1);
    }
    pumpUntilBoxes(boxes, row.texts.size() + 1);
    pumpFor(std::chrono::milliseconds(50));

    std::vector<std::string> texts;
    for (std::size_t i = 1; i < boxes.seen.size(); ++i) {
        texts.push_back(boxes.seen[i].text);
    }
    EXPECT_EQ(texts, row.texts);
    EXPECT_EQ(namesIn(folder_.root()), row.namesAfter);
    for (const std::string& name : row.namesAfter) {
        EXPECT_FALSE(readOnly(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Win32EscapeDuringARunTest,
    ::testing::Values(
        GivenUp{"attribute_read",
                StalledCall::readAttributes,
                {"Не удалось переименовать файлов: 1\n"
                 "img1.jpg -> pix0.jpg: файловая система не ответила, ожидание прервано"},
                {"img1.jpg", "img2.jpg", "img3.jpg"}},
        GivenUp{"rename",
                StalledCall::move,
                {"Неизвестно, переименованы ли файлы: 1\n"
                 "img1.jpg -> pix0.jpg: файловая система не ответила, ожидание прервано; что "
                 "стало с файлом, программа сообщит, когда файловая система ответит",
                 "Файловая система ответила после прерванного ожидания:\n"
                 "img1.jpg -> pix0.jpg: переименован, атрибуты не заданы"},
                {"img2.jpg", "img3.jpg", "pix0.jpg"}}),
    [](const ::testing::TestParamInfo<GivenUp>& info) { return std::string(info.param.name); });

class Win32ExitDuringASlowFileTest : public Win32RunWaitTest,
                                     public ::testing::WithParamInterface<Ending> {};

// The first file's attribute write answers only after the windows have gone. Exit or the
// close box during it: the windows go first, then the file is wholly handled, then the process
// ends (here the test's hook stands in for _exit) before the next file.
TEST_P(Win32ExitDuringASlowFileTest, EndsBetweenTwoFiles) {
    BoxAnswerer boxes;
    files_->stallNext(StalledCall::setAttributes, 1);
    const HWND window = fixture_->window().window();
    // The write answers 300 ms after the window has gone, as a slow share's would: a program
    // that ended without waiting for it would have ended by then.
    std::thread answering([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (::IsWindowVisible(window) && std::chrono::steady_clock::now() < end) {
            ::Sleep(1);
        }
        ::Sleep(300);
        files_->release();
    });
    int ends = 0;
    bool shownAtTheEnd = true;
    std::vector<std::string> namesAtTheEnd;
    bool readOnlyAtTheEnd = false;
    fixture_->window().waiter().setProcessEnd([&] {
        ++ends;
        shownAtTheEnd = ::IsWindowVisible(window) != FALSE;
        namesAtTheEnd = namesIn(folder_.root());
        readOnlyAtTheEnd = readOnly("pix0.jpg");
    });
    Later ending(std::chrono::milliseconds(200),
                 [&] { ::PostMessageW(window, GetParam().message, GetParam().wParam, 0); });

    fixture_->click("Command1");
    answering.join();

    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(shownAtTheEnd);
    EXPECT_EQ(namesAtTheEnd, (std::vector<std::string>{"img2.jpg", "img3.jpg", "pix0.jpg"}));
    EXPECT_TRUE(readOnlyAtTheEnd);
    EXPECT_EQ(readFile(folder_.root() / "pix0.jpg"), "img1.jpg");
    EXPECT_TRUE(fixture_->form().stopRequested());
    EXPECT_EQ(namesIn(folder_.root()), namesAtTheEnd);
    EXPECT_EQ(boxes.seen.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Win32ExitDuringASlowFileTest,
    ::testing::Values(Ending{"exit", WM_COMMAND,
                             MAKEWPARAM(static_cast<WORD>(win32::menuItemId("ext")), 0)},
                      Ending{"close_box", WM_SYSCOMMAND, SC_CLOSE}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// Nobody could give a wait up while no window is shown.
TEST(Win32UnattendedWaitTest, TimesOutAfterThreeSecondsWhileNoWindowIsShown) {
    win32::WaitPump pump;
    form::WaitPolicy& waiter = pump.policy();
    const HANDLE never = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    BlockingCall<bool> call([never] {
        ::WaitForSingleObject(never, INFINITE);
        return true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(waiter.wait(call.pending(), std::nullopt), WaitEnd::timedOut);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(2900));
    EXPECT_LT(waited, std::chrono::seconds(10));
    ::SetEvent(never);
    call.pending().waitDone(std::chrono::seconds(10));
    ::CloseHandle(never);
}

}  // namespace
}  // namespace bastrel
