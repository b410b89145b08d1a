#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>

namespace bastrel::win32 {

// Enter for a subclassed control that acts on it itself instead of leaving it to the dialog
// manager: the answer to a message of the Enter key, or nothing for any other message.
// `pressed` runs when the key goes down.
template <typename Pressed>
std::optional<LRESULT> answerEnterKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      Pressed pressed) {
    switch (message) {
        case WM_GETDLGCODE:
            if (lParam != 0 && reinterpret_cast<const MSG*>(lParam)->message == WM_KEYDOWN &&
                reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN) {
                return DLGC_WANTMESSAGE | ::DefSubclassProc(window, message, wParam, lParam);
            }
            break;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) {
                pressed();
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == L'\r') {
                return 0;  // the key went down already
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace bastrel::win32
