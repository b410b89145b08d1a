#pragma once

#include "mainwindow/form/simple_controls.h"
#include "mainwindow/win32/views/control_view.h"

namespace bastrel::win32 {

// An edit control as the view of a form text box: the user's edits, and a move of the focus
// to another control of the window, go to the box; the box's writes are drawn.
class EditView : public ControlView, public form::TextView {
public:
    EditView(form::TextBox& box, ViewHost& host, HWND parent, int id, RECT place,
             bool rightAligned);
    ~EditView() override;

    void showText(const std::string& text) override;
    void command(WORD code) override;
    void left() override { box_.userLeft(); }

private:
    static LRESULT CALLBACK subclass(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    form::TextBox& box_;
    ViewHost& host_;
    int id_;
    bool writing_ = false;
};

// An editable combo box as the view of a form combo box: typing and picking an entry go to
// the box.
class ComboView : public ControlView, public form::TextView {
public:
    ComboView(form::ComboBox& box, ViewHost& host, HWND parent, int id, RECT place);

    void showText(const std::string& text) override;
    void command(WORD code) override;
    void picked(std::size_t row) override { box_.userPicked(row); }

private:
    form::ComboBox& box_;
    ViewHost& host_;
    int id_;
};

// Sets the closed height of a combo box, which the system takes from its font.
void setClosedComboHeight(HWND combo, int height);

}  // namespace bastrel::win32
