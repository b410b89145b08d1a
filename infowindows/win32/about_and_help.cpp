#include "infowindows/win32/about_and_help.h"

namespace bastrel::win32 {

void InfoWindows::showAbout() {
    if (about() == nullptr) {
        about_ = std::make_unique<AboutWindow>(owner_, opener_);
    }
    about_->present();
}

void InfoWindows::showHelp() {
    if (help() == nullptr) {
        help_ = std::make_unique<HelpWindow>(owner_);
    }
    help_->present();
}

void InfoWindows::closeAll() {
    about_.reset();
    help_.reset();
}

}  // namespace bastrel::win32
