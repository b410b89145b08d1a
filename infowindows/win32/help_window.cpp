#include "infowindows/win32/help_window.h"

#include "resources/texts/info_texts.h"
#include "toolkit/win32/dialog_units.h"

namespace bastrel::win32 {

HelpWindow::HelpWindow(HWND owner) {
    create(owner, L"BastrelForm3", info::helpFrame);
    addTextBox(info::helpTextBox, info::helpText(info::hostOf(info::webAddress())),
               info::helpTextName);
}

}  // namespace bastrel::win32
