#include "help_window.h"

#include "dialog_units.h"
#include "info_texts.h"

namespace bastrel::win32 {

HelpWindow::HelpWindow(HWND owner) {
    create(owner, L"BastrelForm3", info::helpFrame);
    addTextBox(info::helpTextBox, info::helpText(info::hostOf(info::webAddress())),
               info::helpTextName);
}

}  // namespace bastrel::win32
