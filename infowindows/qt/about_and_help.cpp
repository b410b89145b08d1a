#include "infowindows/qt/about_and_help.h"

#include "infowindows/qt/about_window.h"
#include "infowindows/qt/help_window.h"

namespace bastrel {

namespace {

void present(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

InfoWindows::InfoWindows(QWidget* owner)
    : QObject(owner),
      owner_(owner),
      ownOpener_(std::make_unique<DesktopLinkOpener>()),
      opener_(*ownOpener_) {}

InfoWindows::InfoWindows(QWidget* owner, LinkOpener& opener)
    : QObject(owner), owner_(owner), opener_(opener) {}

// The About window uses the opener, which may die with this object.
InfoWindows::~InfoWindows() {
    delete about_;
    delete help_;
}

QWidget* InfoWindows::about() const {
    return about_;
}

QWidget* InfoWindows::help() const {
    return help_;
}

void InfoWindows::showAbout() {
    if (!about_) {
        about_ = new AboutWindow(owner_, opener_);
    }
    present(*about_);
}

void InfoWindows::showHelp() {
    if (!help_) {
        help_ = new HelpWindow(owner_);
    }
    present(*help_);
}

void InfoWindows::closeAll() {
    if (about_) {
        about_->close();
    }
    if (help_) {
        help_->close();
    }
}

}  // namespace bastrel
