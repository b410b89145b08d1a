#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/form/call_waiter.h"
#include "mainwindow/form/main_form.h"
#include "tests/support/fixed_drives.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temporary_folder.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/file_system.h"
#include "platform/windows/folder_source.h"
#else
#include <sys/xattr.h>

#include "platform/linux/file_system.h"
#include "platform/linux/folder_source.h"
#endif

// A form over fake views and a fake shell, on real temporary folders.
namespace bastrel::testing {

// The program around the form: what it was asked to do, and a hook that runs inside each
// yield.
class FakeShell : public form::Shell {
public:
    std::function<void()> duringYield;
    int yields = 0;
    int aboutShown = 0;
    int helpShown = 0;
    int infoWindowsClosed = 0;
    int quits = 0;  // ends of the event loop

    bool yield() override {
        ++yields;
        if (duringYield) {
            // Runs once per yield, not again inside itself.
            auto hook = std::move(duringYield);
            duringYield = nullptr;
            hook();
            return true;
        }
        return false;
    }
    void showAbout() override { ++aboutShown; }
    void showHelp() override { ++helpShown; }
    void closeInfoWindows() override { ++infoWindowsClosed; }
    void endEventLoop() override { ++quits; }
};

// Waits for each call on the test's thread; a test may have the next waits given up, or have
// each wait go on to handle events, as the window's waiter does for a slow call.
class PlainWaiter : public CallWaiter {
public:
    int givingUp = 0;
    int waits = 0;
    bool handlesEvents = false;
    std::function<void()> beforeGivingUp;  // runs in each wait that is given up
    std::function<void()> beforeEvents;
    void setBeforeEvents(std::function<void()> hook) override { beforeEvents = std::move(hook); }
    WaitEnd wait(PendingCall& call, std::optional<std::chrono::milliseconds> limit) override {
        ++waits;
        if (handlesEvents && beforeEvents) {
            beforeEvents();
        }
        if (givingUp > 0) {
            --givingUp;
            if (beforeGivingUp) {
                beforeGivingUp();
            }
            return WaitEnd::givenUp;
        }
        if (limit) {
            while (!call.answered() && !call.done()) {
                if (call.waitDone(*limit)) {
                    break;
                }
                if (!call.answered()) {
                    return WaitEnd::timedOut;
                }
            }
        }
        call.waitDone(std::chrono::hours(1));
        return WaitEnd::done;
    }
};

// Waits on the test's thread as the window's waiter does: a limit counts until the call
// answers, and the user gives the wait up (Escape) once it has lasted giveUpAfter. Counts the
// waits during which the form's thread was free while the call went on elsewhere.
class TimedWaiter : public CallWaiter {
public:
    std::optional<std::chrono::milliseconds> giveUpAfter;
    int waitsWhileRunning = 0;

    WaitEnd wait(PendingCall& call, std::optional<std::chrono::milliseconds> limit) override {
        const auto started = std::chrono::steady_clock::now();
        bool running = false;
        while (!call.waitDone(std::chrono::milliseconds(1))) {
            if (!running) {
                running = true;
                ++waitsWhileRunning;
            }
            const auto passed = std::chrono::steady_clock::now() - started;
            if (giveUpAfter && passed >= *giveUpAfter) {
                return WaitEnd::givenUp;
            }
            if (limit && !call.answered() && passed >= *limit) {
                return WaitEnd::timedOut;
            }
        }
        return WaitEnd::done;
    }
};

// Views that remember what they were told to draw.
class RecordingText : public form::TextView {
public:
    std::vector<std::string> shown;
    void showText(const std::string& text) override { shown.push_back(text); }
};

class RecordingButton : public form::ButtonView {
public:
    std::vector<bool> shown;
    void showEnabled(bool enabled) override { shown.push_back(enabled); }
};

class RecordingCaption : public form::CaptionView {
public:
    std::vector<std::string> shown;
    void showCaption(const std::string& text) override { shown.push_back(text); }
};

// The machine's file system, and its folders on drives that a test chooses. On Windows the
// file list takes the hidden bit from the folder's listing, not from the file system.
inline std::shared_ptr<FileSystem> platformFileSystem() {
#ifdef _WIN32
    return std::make_shared<WindowsFileSystem>();
#else
    return std::make_shared<LinuxFileSystem>();
#endif
}

inline std::shared_ptr<FolderSource> platformFolders(std::shared_ptr<DriveSource> drives,
                                                     std::shared_ptr<FileSystem> files) {
#ifdef _WIN32
    (void)files;
    return std::make_shared<WindowsFolderSource>(std::move(drives));
#else
    return std::make_shared<LinuxFolderSource>(std::move(drives), std::move(files));
#endif
}

// The drive that holds the temporary folders: "/" on Linux, their drive's root on Windows.
inline std::filesystem::path temporaryDrive() {
#ifdef _WIN32
    return std::filesystem::temp_directory_path().root_path();
#else
    return "/";
#endif
}

// Gives the file the hidden attribute as the file list reads it; false where it cannot.
inline bool markHidden(const std::filesystem::path& file) {
#ifdef _WIN32
    return ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN) != 0;
#else
    return ::setxattr(file.c_str(), "user.DOSATTRIB", "0x2", 3, 0) == 0;
#endif
}

struct FormFixture {
    std::shared_ptr<ScriptedBoxes> boxes = std::make_shared<ScriptedBoxes>();
    FakeShell shell;
    PlainWaiter waiter;
    std::function<form::Clock::time_point()> clock;  // the real one when empty
    std::shared_ptr<FileSystem> fileSystem;          // the machine's when empty
    std::unique_ptr<form::MainForm> form;

    // A form started in the working folder, on the given drives (the temporary folders'
    // drive when none are given).
    void create(const std::filesystem::path& workingFolder,
                std::vector<std::filesystem::path> drives = {},
                std::string decimalSeparator = ".") {
        form.reset();
        if (drives.empty()) {
            drives.push_back(temporaryDrive());
        }
        if (!fileSystem) {
            fileSystem = platformFileSystem();
        }
        form::FormServices services;
        services.messages = boxes;
        services.folders =
            platformFolders(std::make_shared<FixedDrives>(std::move(drives)), fileSystem);
        services.fileSystem = fileSystem;
        services.waiter = &waiter;
        services.shell = &shell;
        services.decimalSeparator = std::move(decimalSeparator);
        services.workingFolder = workingFolder;
        if (clock) {
            services.clock = clock;
        }
        form = std::make_unique<form::MainForm>(std::move(services));
        form->load();
    }
    form::MainForm& f() { return *form; }

    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (std::int64_t i = 0; i < form->File1.count(); ++i) {
            names.push_back(form->File1.entry(i));
        }
        return names;
    }
};

}  // namespace bastrel::testing
