#include "mainwindow/win32/views/button_views.h"

#include "mainwindow/win32/views/enter_key.h"

#include <commctrl.h>

namespace bastrel::win32 {

CheckView::CheckView(form::CheckBox& box, HWND parent, int id, RECT place,
                     const std::wstring& caption)
    : box_(box) {
    create(parent, id, L"BUTTON", WS_TABSTOP | WS_GROUP | BS_3STATE, 0, place, caption);
    box_.attach(this);
}

void CheckView::showValue(CheckValue value) {
    WPARAM state = BST_UNCHECKED;
    if (value == CheckValue::ticked) {
        state = BST_CHECKED;
    } else if (value == CheckValue::greyed) {
        state = BST_INDETERMINATE;
    }
    ::SendMessageW(control_, BM_SETCHECK, state, 0);
}

void CheckView::command(WORD code) {
    if (code == BN_CLICKED) {
        box_.userClicked();
    }
}

ButtonView::ButtonView(form::CommandButton& button, HWND parent, int id, RECT place,
                       const std::wstring& caption)
    : button_(button) {
    create(parent, id, L"BUTTON", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0, place, caption);
    ::SetWindowSubclass(control_, subclass, 1, reinterpret_cast<DWORD_PTR>(this));
    button_.attach(this);
}

ButtonView::~ButtonView() {
    button_.attach(nullptr);
    if (::IsWindow(control_)) {
        ::RemoveWindowSubclass(control_, subclass, 1);
    }
}

// A button that loses the focus by being disabled hands it on to the next control, as the
// keyboard would otherwise reach none.
void ButtonView::showEnabled(bool enabled) {
    if (!enabled && ::GetFocus() == control_) {
        const HWND parent = ::GetParent(control_);
        ::SetFocus(::GetNextDlgTabItem(parent, control_, FALSE));
    }
    ::EnableWindow(control_, enabled ? TRUE : FALSE);
}

void ButtonView::command(WORD code) {
    if (code == BN_CLICKED) {
        button_.userClicked();
    }
}

LRESULT CALLBACK ButtonView::subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR) {
    if (const auto answer = answerEnterKey(window, message, wParam, lParam,
                                           [window] { ::SendMessageW(window, BM_CLICK, 0, 0); })) {
        return *answer;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace bastrel::win32
