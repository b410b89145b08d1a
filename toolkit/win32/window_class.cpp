#include "toolkit/win32/window_class.h"

#include <set>
#include <string>

namespace bastrel::win32 {

namespace {

LRESULT CALLBACK targetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* target = reinterpret_cast<MessageTarget*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    if (target == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return target->handle(window, message, wParam, lParam);
}

void registerOnce(const wchar_t* className, HICON icon, HICON smallIcon) {
    static std::set<std::wstring> registered;
    if (!registered.insert(className).second) {
        return;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = targetProcedure;
    windowClass.hInstance = programInstance();
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    ::RegisterClassExW(&windowClass);
}

}  // namespace

HINSTANCE programInstance() {
    return ::GetModuleHandleW(nullptr);
}

HWND createTargetWindow(const wchar_t* className, HICON icon, HICON smallIcon, DWORD exStyle,
                        DWORD style, const wchar_t* caption, RECT bounds, HWND owner, HMENU menu,
                        MessageTarget& target) {
    registerOnce(className, icon, smallIcon);
    return ::CreateWindowExW(exStyle, className, caption, style, bounds.left, bounds.top,
                             bounds.right - bounds.left, bounds.bottom - bounds.top, owner, menu,
                             programInstance(), &target);
}

SIZE windowSizeFor(SIZE client, DWORD style, DWORD exStyle, bool menu) {
    RECT rect{0, 0, client.cx, client.cy};
    ::AdjustWindowRectEx(&rect, style, menu ? TRUE : FALSE, exStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void fitClientSize(HWND window, SIZE client) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT now{};
        ::GetClientRect(window, &now);
        const int dx = client.cx - now.right;
        const int dy = client.cy - now.bottom;
        if (dx == 0 && dy == 0) {
            return;
        }
        RECT outer{};
        ::GetWindowRect(window, &outer);
        ::SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + dx,
                       outer.bottom - outer.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace bastrel::win32
