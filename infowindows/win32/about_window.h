#pragma once

#include "infowindows/win32/text_window.h"
#include "mainwindow/form/link_opener.h"

namespace bastrel::win32 {

// The About window "Form2": the logo, the web link that opens the maker's address, and the
// about text. `opener` must outlive the window.
class AboutWindow : public InfoWindow {
public:
    AboutWindow(HWND owner, LinkOpener& opener);
    ~AboutWindow() override;

    HWND link() const { return link_; }
    HWND logo() const { return logo_; }

protected:
    bool handleOwn(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void describeForScreenReaders();

    LinkOpener& opener_;
    HWND link_ = nullptr;
    HWND logo_ = nullptr;
    HFONT linkFont_ = nullptr;
    HBITMAP logoBitmap_ = nullptr;
    HCURSOR hand_ = nullptr;
};

}  // namespace bastrel::win32
