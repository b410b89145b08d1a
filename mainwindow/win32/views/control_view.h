#pragma once

#include <windows.h>

#include <string>

// A control of the main window that draws one of the form's controls.
namespace bastrel::win32 {

class ControlView {
public:
    ControlView() = default;
    virtual ~ControlView() = default;
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    HWND control() const { return control_; }

    // The control's notification (WM_COMMAND).
    virtual void command(WORD) {}
    // A pick of a list entry, handed on after the control has finished with it.
    virtual void picked(std::size_t) {}
    // The focus went to another control of the window, handed on the same way.
    virtual void left() {}
    // An owner-drawn control's item.
    virtual void measureItem(MEASUREITEMSTRUCT&) {}
    virtual void drawItem(const DRAWITEMSTRUCT&) {}

protected:
    HWND create(HWND parent, int id, const wchar_t* className, DWORD style, DWORD exStyle,
                RECT place, const std::wstring& text = {});

    HWND control_ = nullptr;
};

// What a view asks of the window that holds it.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    // Hands view->picked(row) on from the window's message loop.
    virtual void postPick(int id, std::size_t row) = 0;
    // Hands view->left() on from the window's message loop.
    virtual void postLeft(int id) = 0;
};

// The control's text, as UTF-8.
std::string controlText(HWND control);

}  // namespace bastrel::win32
