#include "mainwindow/win32/screen_reader.h"

#include "mainwindow/form/accessible_texts.h"
#include "mainwindow/form/layout.h"
#include "platform/windows/wide_text.h"

namespace bastrel::win32 {

namespace {

long roleOf(form::ControlKind kind) {
    switch (kind) {
        case form::ControlKind::driveList:
        case form::ControlKind::comboBox:
            return ROLE_SYSTEM_COMBOBOX;
        case form::ControlKind::folderList:
        case form::ControlKind::fileList:
            return ROLE_SYSTEM_LIST;
        case form::ControlKind::textBox:
            return ROLE_SYSTEM_TEXT;
        case form::ControlKind::label:
            return ROLE_SYSTEM_STATICTEXT;
        case form::ControlKind::frame:
            return ROLE_SYSTEM_GROUPING;
        case form::ControlKind::checkBox:
            return ROLE_SYSTEM_CHECKBUTTON;
        case form::ControlKind::button:
            return ROLE_SYSTEM_PUSHBUTTON;
    }
    return ROLE_SYSTEM_CLIENT;
}

std::wstring textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

void nameControlsForScreenReaders(
    const std::function<HWND(std::string_view)>& control,
    const std::function<const AccessibleRows*(std::string_view)>& rows) {
    for (const form::AccessibleText& text : form::accessibleTexts) {
        if (text.control == "Form1") {
            continue;  // the window's own object says its caption
        }
        const HWND window = control(text.control);
        AccessibleFacts facts;
        facts.role = roleOf(form::placeOf(text.control).kind);
        if (!text.name.empty()) {
            facts.name = [name = wideFromUtf8(text.name)] { return name; };
        }
        facts.description = wideFromUtf8(text.description);
        facts.rows = rows(text.control);
        if (text.control == "Label2") {
            const HWND label1 = control("Label1");
            facts.name = [label1, window] { return textOf(label1) + L" " + textOf(window); };
            makePoliteLiveRegion(window);
        }
        // The edit field of an editable combo box, where the focus stays, says the same.
        COMBOBOXINFO combo{};
        combo.cbSize = sizeof combo;
        if (facts.role == ROLE_SYSTEM_COMBOBOX && ::GetComboBoxInfo(window, &combo) &&
            combo.hwndItem != nullptr && combo.hwndItem != window) {
            AccessibleFacts edit = facts;
            edit.role = ROLE_SYSTEM_TEXT;
            serveAccessibleObject(combo.hwndItem, std::move(edit));
        }
        serveAccessibleObject(window, std::move(facts));
    }
}

}  // namespace bastrel::win32
