#pragma once

#include <windows.h>

#include <memory>

#include "infowindows/win32/about_window.h"
#include "infowindows/win32/help_window.h"
#include "mainwindow/form/link_opener.h"

namespace bastrel::win32 {

// The About and Help windows of one owner window, at most one of each. Showing a window
// builds it if it is not open and shows it modeless in front of the owner; a window that the
// user closed is built anew by the next showing.
class InfoWindows {
public:
    // Links go to `opener`, which must outlive this object.
    InfoWindows(HWND owner, LinkOpener& opener) : owner_(owner), opener_(opener) {}

    // The open windows; nullptr when one is not open.
    AboutWindow* about() const { return about_ && about_->open() ? about_.get() : nullptr; }
    HelpWindow* help() const { return help_ && help_->open() ? help_.get() : nullptr; }

    void showAbout();
    void showHelp();
    // Closes whichever of the two windows is open.
    void closeAll();

private:
    HWND owner_;
    LinkOpener& opener_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<HelpWindow> help_;
};

}  // namespace bastrel::win32
