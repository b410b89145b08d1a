#include "help_window.h"

#include "dialog_units.h"
#include "info_texts.h"

namespace bastrel::win32 {

HelpWindow::HelpWindow(HWND owner) {
    create(owner, L"BastrelForm3", L"Помощь", 4575, 4575);
    addTextBox(rectOfTwips(120, 120, 4335, 4335), info::helpText(info::hostOf(info::webAddress())),
               info::helpTextName);
}

}  // namespace bastrel::win32
