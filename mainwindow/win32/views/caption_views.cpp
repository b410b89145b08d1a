#include "caption_views.h"

#include <algorithm>
#include <climits>

#include "dialog_units.h"
#include "wide_text.h"

namespace bastrel::win32 {

void WindowTitleView::showCaption(const std::string& text) {
    ::SetWindowTextW(window_, wideFromUtf8(text).c_str());
}

LabelView::LabelView(HWND parent, int id, RECT place, const std::wstring& text) : place_(place) {
    create(parent, id, L"STATIC", SS_LEFT | SS_NOPREFIX, 0, place, text);
    const SIZE needed = textExtent(dialogFont(), text);
    if (needed.cx > place.right - place.left) {
        ::SetWindowPos(control_, nullptr, 0, 0, needed.cx, place.bottom - place.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void LabelView::showCaption(const std::string& text) {
    ::SetWindowTextW(control_, wideFromUtf8(text).c_str());
}

ProgressLabelView::ProgressLabelView(HWND parent, int id, RECT place, const std::wstring& text)
    : rightEdge_(place.right), top_(place.top), leftLimit_(INT_MIN), rightLimit_(place.right) {
    create(parent, id, L"STATIC", SS_RIGHT | SS_NOPREFIX, 0, place, text);
    placeFor(text);
}

void ProgressLabelView::keepBetween(int leftLimit, int rightLimit) {
    leftLimit_ = leftLimit;
    rightLimit_ = std::max(rightLimit, rightEdge_);
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(control_, text.data(), static_cast<int>(text.size()))));
    placeFor(text);
}

void ProgressLabelView::showCaption(const std::string& text) {
    const std::wstring wide = wideFromUtf8(text);
    placeFor(wide);
    ::SetWindowTextW(control_, wide.c_str());
}

void ProgressLabelView::placeFor(const std::wstring& text) {
    const SIZE size = textExtent(dialogFont(), text);
    int left = rightEdge_ - size.cx;
    if (left < leftLimit_) {
        left = std::max(rightEdge_ - static_cast<int>(size.cx),
                        std::min(leftLimit_, rightLimit_ - static_cast<int>(size.cx)));
    }
    ::SetWindowPos(control_, nullptr, left, top_, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace bastrel::win32
