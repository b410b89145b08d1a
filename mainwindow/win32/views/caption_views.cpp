#include "mainwindow/win32/views/caption_views.h"

#include "platform/windows/wide_text.h"
#include "toolkit/win32/dialog_units.h"

namespace bastrel::win32 {

void WindowTitleView::showCaption(const std::string& text) {
    ::SetWindowTextW(window_, wideFromUtf8(text).c_str());
}

namespace {

DWORD alignmentStyle(form::TextAlign align) {
    return align == form::TextAlign::right ? SS_RIGHT : SS_LEFT;
}

}  // namespace

LabelView::LabelView(HWND parent, int id, RECT place, const std::wstring& text,
                     form::TextAlign align, bool growsToText) {
    create(parent, id, L"STATIC", alignmentStyle(align) | SS_NOPREFIX, 0, place, text);
    const SIZE needed = textExtent(dialogFont(), text);
    if (growsToText && needed.cx > place.right - place.left) {
        ::SetWindowPos(control_, nullptr, 0, 0, needed.cx, place.bottom - place.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void LabelView::showCaption(const std::string& text) {
    ::SetWindowTextW(control_, wideFromUtf8(text).c_str());
}

ProgressLabelView::ProgressLabelView(HWND parent, int id, const form::ProgressRoom& room, int top,
                                     const std::wstring& text, form::TextAlign align)
    : room_(room), top_(top) {
    create(parent, id, L"STATIC", alignmentStyle(align) | SS_NOPREFIX, 0,
           RECT{room.rightEdge, top, room.rightEdge, top}, text);
    placeFor(text);
}

void ProgressLabelView::showCaption(const std::string& text) {
    const std::wstring wide = wideFromUtf8(text);
    placeFor(wide);
    ::SetWindowTextW(control_, wide.c_str());
}

// The label is moved only when its text's size changes: most counts are as wide as the last.
void ProgressLabelView::placeFor(const std::wstring& text) {
    const SIZE size = textExtent(dialogFont(), text);
    if (placedSize_ && placedSize_->cx == size.cx && placedSize_->cy == size.cy) {
        return;
    }
    placedSize_ = size;
    ::SetWindowPos(control_, nullptr, form::progressLabelLeft(static_cast<int>(size.cx), room_),
                   top_, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace bastrel::win32
