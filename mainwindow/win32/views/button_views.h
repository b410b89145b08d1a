#pragma once

#include "mainwindow/form/simple_controls.h"
#include "mainwindow/win32/views/control_view.h"

namespace bastrel::win32 {

// A check box as the view of a form check box: a click goes to the box, which decides the
// new value; the value is drawn as clear, ticked or greyed.
class CheckView : public ControlView, public form::CheckView {
public:
    CheckView(form::CheckBox& box, HWND parent, int id, RECT place, const std::wstring& caption);
    ~CheckView() override { box_.attach(nullptr); }

    void showValue(CheckValue value) override;
    void command(WORD code) override;

private:
    form::CheckBox& box_;
};

// A push button as the view of a form command button; Enter presses it when it has the
// focus, as Space does.
class ButtonView : public ControlView, public form::ButtonView {
public:
    ButtonView(form::CommandButton& button, HWND parent, int id, RECT place,
               const std::wstring& caption);
    ~ButtonView() override;

    void showEnabled(bool enabled) override;
    void command(WORD code) override;

private:
    static LRESULT CALLBACK subclass(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    form::CommandButton& button_;
};

}  // namespace bastrel::win32
