#include "toolkit/win32/message_loop.h"

#include <algorithm>
#include <vector>

namespace bastrel::win32 {

namespace {

std::vector<HWND>& dialogWindows() {
    static std::vector<HWND> windows;
    return windows;
}

std::function<bool(const MSG&)>& messageFilter() {
    static std::function<bool(const MSG&)> filter;
    return filter;
}

bool filteredAway(const MSG& message) {
    const std::function<bool(const MSG&)>& filter = messageFilter();
    return filter && filter(message);
}

}  // namespace

void setMessageFilter(std::function<bool(const MSG&)> filter) {
    messageFilter() = std::move(filter);
}

void useDialogKeys(HWND window) {
    dialogWindows().push_back(window);
}

void stopDialogKeys(HWND window) {
    std::erase(dialogWindows(), window);
}

void handleMessage(MSG& message) {
    if (message.hwnd != nullptr) {
        const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
        const std::vector<HWND>& windows = dialogWindows();
        if (std::find(windows.begin(), windows.end(), root) != windows.end() &&
            ::IsDialogMessageW(root, &message)) {
            return;
        }
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

int runMessageLoop() {
    MSG message{};
    while (true) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            return got == 0 ? static_cast<int>(message.wParam) : 1;
        }
        if (!filteredAway(message)) {
            handleMessage(message);
        }
    }
}

bool handlePendingMessages(bool* handlerMayHaveRun) {
    if (handlerMayHaveRun != nullptr) {
        *handlerMayHaveRun = false;
    }
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        if (!filteredAway(message)) {
            // A paint only draws; every other message, a timer's among them (a control's
            // timer can notify its parent, a timer's procedure can do anything), may have
            // run a handler.
            if (handlerMayHaveRun != nullptr && message.message != WM_PAINT) {
                *handlerMayHaveRun = true;
            }
            handleMessage(message);
        }
    }
    return true;
}

}  // namespace bastrel::win32
