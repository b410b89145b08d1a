#pragma once

#include <windows.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mainwindow/win32/control_ids.h"
#include "mainwindow/win32/main_window.h"
#include "mainwindow/win32/views/control_view.h"
#include "platform/windows/wide_text.h"
#include "tests/support/recording_link_opener.h"
#include "tests/support/temporary_folder.h"
#include "toolkit/win32/message_loop.h"

// The real main window on real temporary folders, its real message boxes answered from a
// timer as a user would answer them.
namespace bastrel::testing {

inline std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

inline std::string textOf(HWND window) {
    return win32::controlText(window);
}

// A message box as the user saw it.
struct SeenBox {
    std::string title;
    std::string text;
    bool ok = false;
    bool cancel = false;
    HICON icon = nullptr;
    HWND owner = nullptr;
};

// Answers every message box of this thread, in turn, with the next button of the script (OK
// once it runs out), from a timer that the box's own modal loop runs.
class BoxAnswerer {
public:
    BoxAnswerer() {
        current() = this;
        timer_ = ::SetTimer(nullptr, 0, 10, onTimer);
    }
    ~BoxAnswerer() {
        ::KillTimer(nullptr, timer_);
        current() = nullptr;
    }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    std::deque<int> answers;  // IDOK, IDCANCEL
    std::vector<SeenBox> seen;
    std::function<void()> afterAnswer;  // runs once, after the next answer

private:
    static BoxAnswerer*& current() {
        static BoxAnswerer* answerer = nullptr;
        return answerer;
    }

    static BOOL CALLBACK findBox(HWND window, LPARAM found) {
        if (classOf(window) == L"#32770" && ::IsWindowVisible(window)) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }

    static BOOL CALLBACK readPart(HWND part, LPARAM box) {
        auto& seen = *reinterpret_cast<SeenBox*>(box);
        if (classOf(part) == L"Static") {
            if ((::GetWindowLongW(part, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                seen.icon = reinterpret_cast<HICON>(::SendMessageW(part, STM_GETICON, 0, 0));
            } else if (textOf(part).size() > seen.text.size()) {
                seen.text = textOf(part);
            }
        }
        return TRUE;
    }

    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
        BoxAnswerer* self = current();
        if (self == nullptr) {
            return;
        }
        HWND box = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&box));
        if (box == nullptr || self->answered_.contains(box)) {
            return;
        }
        self->answered_.insert(box);
        SeenBox seen;
        seen.title = textOf(box);
        seen.ok = ::GetDlgItem(box, IDOK) != nullptr;
        seen.cancel = ::GetDlgItem(box, IDCANCEL) != nullptr;
        seen.owner = ::GetWindow(box, GW_OWNER);
        ::EnumChildWindows(box, readPart, reinterpret_cast<LPARAM>(&seen));
        self->seen.push_back(seen);
        int answer = IDOK;
        if (!self->answers.empty()) {
            answer = self->answers.front();
            self->answers.pop_front();
        }
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(box, answer)));
        if (self->afterAnswer) {
            auto hook = std::move(self->afterAnswer);
            self->afterAnswer = nullptr;
            hook();
        }
    }

    UINT_PTR timer_ = 0;
    std::set<HWND> answered_;
};

// Handles the pending messages for a while, as the program's loop would.
inline void pumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    do {
        win32::handlePendingMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (std::chrono::steady_clock::now() < end);
}

inline void pump() {
    pumpFor(std::chrono::milliseconds(0));
}

// Where a control stands in its window's client area, in pixels.
inline RECT placeInWindow(HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, ::GetAncestor(control, GA_ROOT), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The main window of the program in a folder of its own; the form reads the clock given, the
// real one when none is.
class WindowFixture {
public:
    explicit WindowFixture(const std::filesystem::path& workingFolder,
                           std::shared_ptr<FolderSource> folders = nullptr,
                           std::shared_ptr<FileSystem> fileSystem = nullptr,
                           std::function<form::Clock::time_point()> clock = {})
        : working_(workingFolder) {
        form::FormServices services = win32::systemServices();
        if (clock) {
            services.clock = std::move(clock);
        }
        if (folders) {
            services.folders = std::move(folders);
        }
        if (fileSystem) {
            services.fileSystem = std::move(fileSystem);
        }
        opener_ = std::make_shared<RecordingLinkOpener>();
        services.linkOpener = opener_;
        window_ = std::make_unique<win32::MainWindow>(std::move(services));
        window_->show();
        pump();
    }
    ~WindowFixture() {
        window_.reset();
        MSG quit{};
        while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        pump();
    }

    win32::MainWindow& window() { return *window_; }
    form::MainForm& form() { return window_->form(); }
    HWND control(std::string_view name) { return window_->control(name); }
    RecordingLinkOpener& opener() { return *opener_; }

    // A click of a button or check box as the mouse gives it.
    void click(std::string_view name) {
        ::SendMessageW(control(name), BM_CLICK, 0, 0);
        pump();
    }
    // The menu item, as the menu sends it.
    void choose(std::string_view item) {
        ::PostMessageW(window_->window(), WM_COMMAND, MAKEWPARAM(win32::menuItemId(item), 0), 0);
        pump();
    }
    // Characters typed into an edit control (or a combo box's edit), one at a time, each
    // handled before the next.
    void type(HWND edit, const std::wstring& characters) {
        for (const wchar_t character : characters) {
            ::SendMessageW(edit, WM_CHAR, character, 1);
            pump();
        }
    }
    // The edit field of a combo box.
    HWND editOf(std::string_view combo) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ::GetComboBoxInfo(control(combo), &info);
        return info.hwndItem;
    }
    // A key pressed on the focused control, through the window's keyboard handling.
    void press(HWND target, WPARAM key) {
        ::SetFocus(target);
        ::PostMessageW(target, WM_KEYDOWN, key, 1);
        ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
        pump();
    }
    // A double click on a row of a list box.
    void doubleClickRow(std::string_view list, int row) {
        RECT item{};
        ::SendMessageW(control(list), LB_GETITEMRECT, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM(item.left + 4, item.top + 2);
        ::SendMessageW(control(list), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(control(list), WM_LBUTTONUP, 0, at);
        ::SendMessageW(control(list), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        ::SendMessageW(control(list), WM_LBUTTONUP, 0, at);
        pump();
    }
    int rowCount(std::string_view list) {
        return static_cast<int>(::SendMessageW(control(list), LB_GETCOUNT, 0, 0));
    }

private:
    WorkingFolderScope working_;
    std::shared_ptr<RecordingLinkOpener> opener_;
    std::unique_ptr<win32::MainWindow> window_;
};

}  // namespace bastrel::testing
