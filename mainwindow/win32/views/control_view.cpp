#include "mainwindow/win32/views/control_view.h"

#include "platform/windows/wide_text.h"
#include "toolkit/win32/dialog_units.h"
#include "toolkit/win32/window_class.h"

namespace bastrel::win32 {

HWND ControlView::create(HWND parent, int id, const wchar_t* className, DWORD style, DWORD exStyle,
                         RECT place, const std::wstring& text) {
    control_ = ::CreateWindowExW(
        exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, place.left, place.top,
        place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), programInstance(), nullptr);
    setFont(control_, dialogFont());
    return control_;
}

std::string controlText(HWND control) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return utf8FromWide(text);
}

}  // namespace bastrel::win32
