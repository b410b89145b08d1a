#pragma once

#include "control_view.h"
#include "control_views.h"

namespace bastrel::win32 {

// A window's title as the view of a form caption.
class WindowTitleView : public form::CaptionView {
public:
    explicit WindowTitleView(HWND window) : window_(window) {}
    void showCaption(const std::string& text) override;

private:
    HWND window_;
};

// A static text as the view of a form caption; it grows to the right where the font needs
// more room than the place gives.
class LabelView : public ControlView, public form::CaptionView {
public:
    LabelView(HWND parent, int id, RECT place, const std::wstring& text);
    void showCaption(const std::string& text) override;

private:
    RECT place_;
};

// The progress label: it takes the size of its text and keeps its right edge where it was
// placed, so that a longer text grows to the left; a text too long to end there without
// reaching the label in front of it moves right as far as the gap to the next column allows.
class ProgressLabelView : public ControlView, public form::CaptionView {
public:
    ProgressLabelView(HWND parent, int id, RECT place, const std::wstring& text);

    // Where the text may start and end at most, when it fits between.
    void keepBetween(int leftLimit, int rightLimit);
    void showCaption(const std::string& text) override;

private:
    void placeFor(const std::wstring& text);

    int rightEdge_;
    int top_;
    int leftLimit_;
    int rightLimit_;
};

}  // namespace bastrel::win32
