#include "window_waiter.h"

#include <algorithm>
#include <cstdlib>

#include "message_loop.h"

namespace bastrel::win32 {

namespace {

using Clock = std::chrono::steady_clock;

bool isKeyboardInput(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

// Input of the client areas; what comes to a window's frame (its title bar, its close box, the
// menu bar) is no input here.
bool isInput(UINT message) {
    return isKeyboardInput(message) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

bool isKeyDown(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

// Keys that move the focus or press a button: they go to the window's keyboard handling,
// which makes their characters again.
bool isNavigationKey(WPARAM key) {
    switch (key) {
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            return true;
        default:
            return false;
    }
}

bool isNavigationCharacter(WPARAM character) {
    return character == L'\t' || character == L'\r' || character == 0x1B;
}

BOOL CALLBACK hideWindow(HWND window, LPARAM) {
    ::ShowWindow(window, SW_HIDE);
    return TRUE;
}

BOOL CALLBACK findShownWindow(HWND window, LPARAM found) {
    if (::IsWindowVisible(window)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

bool anyWindowShown() {
    bool found = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), findShownWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

DWORD millisecondsLeft(Clock::time_point started, std::chrono::milliseconds span) {
    const auto passed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    return static_cast<DWORD>(std::max(span - passed, std::chrono::milliseconds::zero()).count());
}

}  // namespace

WindowWaiter::WindowWaiter(HWND deliveryWindow) : deliveryWindow_(deliveryWindow) {}

WindowWaiter::~WindowWaiter() = default;

WaitEnd WindowWaiter::wait(PendingCall& call, std::optional<std::chrono::milliseconds> limit) {
    const Clock::time_point started = Clock::now();
    if (call.waitDone(limit ? std::min(*limit, quietWait) : quietWait)) {
        return WaitEnd::done;
    }
    if (!anyWindowShown()) {
        limit = std::min(limit.value_or(unattendedLimit), unattendedLimit);
    }
    const HANDLE changed = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    call.onChange([changed] { ::SetEvent(changed); });
    Wait current;
    waits_.push_back(&current);

    WaitEnd end = WaitEnd::done;
    while (true) {
        if (call.done()) {
            end = WaitEnd::done;
            break;
        }
        if (current.givenUp) {
            end = WaitEnd::givenUp;
            break;
        }
        DWORD timeout = INFINITE;
        if (limit && !call.answered()) {
            timeout = millisecondsLeft(started, *limit);
            if (timeout == 0) {
                end = WaitEnd::timedOut;
                break;
            }
        }
        if (!busyCursorShown_) {
            const DWORD untilBusy = millisecondsLeft(started, busyCursorDelay);
            if (untilBusy == 0) {
                busyCursorShown_ = true;
                ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            } else {
                timeout = std::min(timeout, untilBusy);
            }
        }
        ::MsgWaitForMultipleObjectsEx(1, &changed, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        handleDuringWait();
    }
    call.onChange({});
    ::CloseHandle(changed);
    waits_.pop_back();
    endWait();
    return end;
}

void WindowWaiter::handleDuringWait() {
    MSG message{};
    while (!waits_.empty() && !waits_.back()->givenUp &&
           ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            for (Wait* wait : waits_) {
                wait->givenUp = true;
            }
            return;
        }
        if (!isInput(message.message)) {
            ::DispatchMessageW(&message);
            continue;
        }
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            waits_.back()->givenUp = true;
            continue;
        }
        if (message.message == WM_MOUSEMOVE) {
            continue;  // where the mouse is when the wait ends is what counts
        }
        hold(message);
    }
}

// A key's characters are made now, while the keys held with it are down, and held too.
void WindowWaiter::hold(MSG message) {
    if (isKeyDown(message.message)) {
        ::TranslateMessage(&message);
    }
    held_.push_back({message, {}});
}

void WindowWaiter::endWait() {
    if (!waits_.empty()) {
        return;
    }
    if (busyCursorShown_) {
        busyCursorShown_ = false;
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    }
    postDelivery();
}

void WindowWaiter::runOrHold(std::function<void()> handler) {
    if (waits_.empty() && held_.empty()) {
        handler();
        return;
    }
    held_.push_back({MSG{}, std::move(handler)});
    if (waits_.empty()) {
        postDelivery();
    }
}

void WindowWaiter::endProgramDuringWait(const std::function<void()>& beforeTheEnd) {
    held_.clear();
    ::EnumThreadWindows(::GetCurrentThreadId(), hideWindow, 0);
    if (beforeTheEnd) {
        beforeTheEnd();
    }
    if (!processEnd_) {
        std::_Exit(0);
    }
    processEnd_();
    for (Wait* wait : waits_) {
        wait->givenUp = true;
    }
}

bool WindowWaiter::holdsBack(const MSG& message) {
    if (!isInput(message.message) || held_.empty() || delivering_ > 0 || !waits_.empty()) {
        return false;
    }
    hold(message);
    return true;
}

void WindowWaiter::postDelivery() {
    if (!deliveryPosted_ && !held_.empty() && deliveryWindow_ != nullptr) {
        deliveryPosted_ = true;
        ::PostMessageW(deliveryWindow_, deliveryMessage, 0, 0);
    }
}

// Hands on one held item at a time, each from the message loop, as if it came just now. The
// next is posted first, so that a modal loop that the item opens hands on the rest.
void WindowWaiter::deliverNext() {
    deliveryPosted_ = false;
    if (!waits_.empty() || held_.empty()) {
        return;  // the end of the wait posts it again
    }
    Held next = std::move(held_.front());
    held_.pop_front();
    postDelivery();
    ++delivering_;
    if (next.handler) {
        next.handler();
    } else if (::IsWindow(next.message.hwnd)) {
        replay(next.message);
    }
    --delivering_;
}

// The characters of held keys were made when they were held: a key goes straight to its
// window, but for the keys that the window's keyboard handling takes, which makes their
// characters once more.
void WindowWaiter::replay(MSG message) {
    if (isKeyDown(message.message) && isNavigationKey(message.wParam)) {
        handleMessage(message);
        return;
    }
    if (message.message == WM_CHAR && isNavigationCharacter(message.wParam)) {
        return;
    }
    ::DispatchMessageW(&message);
}

}  // namespace bastrel::win32
