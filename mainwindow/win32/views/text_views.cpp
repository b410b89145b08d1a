#include "mainwindow/win32/views/text_views.h"

#include <commctrl.h>

#include "platform/windows/wide_text.h"

namespace bastrel::win32 {

EditView::EditView(form::TextBox& box, ViewHost& host, HWND parent, int id, RECT place,
                   bool rightAligned)
    : box_(box), host_(host), id_(id) {
    create(parent, id, L"EDIT",
           WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL | (rightAligned ? ES_RIGHT : 0), WS_EX_CLIENTEDGE,
           place);
    ::SetWindowSubclass(control_, subclass, 1, reinterpret_cast<DWORD_PTR>(this));
    box_.attach(this);
}

EditView::~EditView() {
    box_.attach(nullptr);
    if (::IsWindow(control_)) {
        ::RemoveWindowSubclass(control_, subclass, 1);
    }
}

// The caret goes to the end of a text that the program wrote.
void EditView::showText(const std::string& text) {
    writing_ = true;
    ::SetWindowTextW(control_, wideFromUtf8(text).c_str());
    writing_ = false;
    const LPARAM end = ::GetWindowTextLengthW(control_);
    ::SendMessageW(control_, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void EditView::command(WORD code) {
    if (code == EN_CHANGE && !writing_) {
        box_.userEdited(controlText(control_));
    }
}

// The window losing activation (to a box of its own, a menu or another program) keeps the
// focus on this box within the window; only a move to another control of the window counts.
LRESULT CALLBACK EditView::subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR data) {
    if (message == WM_KILLFOCUS) {
        auto* view = reinterpret_cast<EditView*>(data);
        const HWND next = reinterpret_cast<HWND>(wParam);
        if (next != nullptr && ::IsChild(::GetParent(window), next)) {
            view->host_.postLeft(view->id_);
        }
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

ComboView::ComboView(form::ComboBox& box, ViewHost& host, HWND parent, int id, RECT place)
    : box_(box), host_(host), id_(id) {
    const int closedHeight = place.bottom - place.top;
    const int entries = static_cast<int>(box_.entries().size());
    RECT dropped = place;
    dropped.bottom = place.top + closedHeight * (entries + 2);
    create(parent, id, L"COMBOBOX",
           WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, dropped);
    for (const std::string& entry : box_.entries()) {
        ::SendMessageW(control_, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(wideFromUtf8(entry).c_str()));
    }
    ::SendMessageW(control_, CB_SETMINVISIBLE, static_cast<WPARAM>(entries), 0);
    setClosedComboHeight(control_, closedHeight);
    box_.attach(this);
}

void ComboView::showText(const std::string& text) {
    const auto entry = box_.entryOfText();
    ::SendMessageW(control_, CB_SETCURSEL, entry ? static_cast<WPARAM>(*entry) : WPARAM(-1), 0);
    ::SetWindowTextW(control_, wideFromUtf8(text).c_str());
}

void ComboView::command(WORD code) {
    if (code == CBN_EDITCHANGE) {
        box_.userEdited(controlText(control_));
    } else if (code == CBN_SELCHANGE) {
        const LRESULT row = ::SendMessageW(control_, CB_GETCURSEL, 0, 0);
        if (row >= 0) {
            host_.postPick(id_, static_cast<std::size_t>(row));
        }
    }
}

void setClosedComboHeight(HWND combo, int height) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        RECT now{};
        ::GetWindowRect(combo, &now);
        const int difference = height - (now.bottom - now.top);
        if (difference == 0) {
            return;
        }
        const LRESULT field = ::SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
        ::SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field + difference);
    }
}

}  // namespace bastrel::win32
