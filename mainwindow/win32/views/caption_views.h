#pragma once

#include <optional>

#include "mainwindow/form/control_views.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/win32/views/control_view.h"

namespace bastrel::win32 {

// A window's title as the view of a form caption.
class WindowTitleView : public form::CaptionView {
public:
    explicit WindowTitleView(HWND window) : window_(window) {}
    void showCaption(const std::string& text) override;

private:
    HWND window_;
};

// A static text as the view of a form caption; with growsToText it grows to the right where
// the font needs more room than the place gives.
class LabelView : public ControlView, public form::CaptionView {
public:
    LabelView(HWND parent, int id, RECT place, const std::wstring& text, form::TextAlign align,
              bool growsToText);
    void showCaption(const std::string& text) override;
};

// Label2: it takes the size of its text and stands where the form's progressLabelLeft()
// places it in its room.
class ProgressLabelView : public ControlView, public form::CaptionView {
public:
    ProgressLabelView(HWND parent, int id, const form::ProgressRoom& room, int top,
                      const std::wstring& text, form::TextAlign align);

    void showCaption(const std::string& text) override;

private:
    void placeFor(const std::wstring& text);

    form::ProgressRoom room_;
    int top_;
    std::optional<SIZE> placedSize_;
};

}  // namespace bastrel::win32
