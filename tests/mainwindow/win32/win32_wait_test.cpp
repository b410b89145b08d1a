// What the Win32 window does while it waits for a folder that does not answer at once: it
// stays alive, holds the user's input back and hands it on afterwards, shows a busy cursor,
// gives the wait up on Escape, and ends at once on Exit or the close box.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "blocking_call.h"
#include "support/files.h"
#include "win32_window_fixture.h"
#include "windows_folder_source.h"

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
    std::vector<std::string> readMatchingFiles(const fs::path& folder, const FilePattern& pattern,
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

// Nobody could give a wait up while no window is shown.
TEST(Win32UnattendedWaitTest, TimesOutAfterThreeSecondsWhileNoWindowIsShown) {
    win32::WindowWaiter waiter;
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
