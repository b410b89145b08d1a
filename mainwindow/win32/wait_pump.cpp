#include "mainwindow/win32/wait_pump.h"

#include <algorithm>
#include <chrono>

#include "toolkit/win32/message_loop.h"

namespace bastrel::win32 {

namespace {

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

// The characters of held keys were made when they were held: a key goes straight to its
// window, but for the keys that the window's keyboard handling takes, which makes their
// characters once more.
void replay(MSG message) {
    if (isKeyDown(message.message) && isNavigationKey(message.wParam)) {
        handleMessage(message);
        return;
    }
    if (message.message == WM_CHAR && isNavigationCharacter(message.wParam)) {
        return;
    }
    ::DispatchMessageW(&message);
}

}  // namespace

WaitPump::WaitPump(HWND deliveryWindow)
    : deliveryWindow_(deliveryWindow), changed_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

WaitPump::~WaitPump() {
    ::CloseHandle(changed_);
}

void WaitPump::wakeUp() {
    ::SetEvent(changed_);
}

// Handles every message there is, but stops once the wait is given up: what comes after the
// Escape is left for the message loop.
void WaitPump::pumpUntil(std::optional<Clock::time_point> deadline) {
    DWORD timeout = INFINITE;
    if (deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now());
        timeout = static_cast<DWORD>(std::max<long long>(left.count(), 0));
    }
    ::MsgWaitForMultipleObjectsEx(1, &changed_, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message{};
    while (policy_.waiting() && !policy_.givenUp() &&
           ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            policy_.giveUpEveryWait();
            return;
        }
        if (!isInput(message.message)) {
            ::DispatchMessageW(&message);
            continue;
        }
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            policy_.giveUp();
            continue;
        }
        if (message.message == WM_MOUSEMOVE) {
            continue;  // where the mouse is when the wait ends is what counts
        }
        hold(message);
    }
}

bool WaitPump::windowShown() const {
    bool found = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), findShownWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

void WaitPump::showBusyCursor(bool shown) {
    ::SetCursor(::LoadCursorW(nullptr, shown ? IDC_WAIT : IDC_ARROW));
}

void WaitPump::postDelivery() {
    if (deliveryWindow_ != nullptr) {
        ::PostMessageW(deliveryWindow_, deliveryMessage, 0, 0);
    }
}

void WaitPump::hideWindows() {
    ::EnumThreadWindows(::GetCurrentThreadId(), hideWindow, 0);
}

bool WaitPump::holdsBack(const MSG& message) {
    if (!isInput(message.message) || !policy_.queuesBehindHeld()) {
        return false;
    }
    hold(message);
    return true;
}

// A key's characters are made now, while the keys held with it are down, and held too.
void WaitPump::hold(MSG message) {
    if (isKeyDown(message.message)) {
        ::TranslateMessage(&message);
    }
    policy_.hold([message] {
        if (::IsWindow(message.hwnd)) {
            replay(message);
        }
    });
}

}  // namespace bastrel::win32
