#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "infowindows/form/info_layout.h"
#include "toolkit/win32/window_class.h"

namespace bastrel::win32 {

// What the About and Help windows share: a small tool window in front of its owner with a
// caption and a close box only, of a fixed client size, and its read-only text box, which
// holds the focus. Closing the window destroys it; the object stays and tells
// that it is gone, so that the next opening builds a new one.
class InfoWindow : public MessageTarget {
public:
    ~InfoWindow() override;
    InfoWindow(const InfoWindow&) = delete;
    InfoWindow& operator=(const InfoWindow&) = delete;

    HWND window() const { return window_; }
    bool open() const { return window_ != nullptr; }
    HWND textBox() const { return textBox_; }

    // Shows the window modeless in front of its owner and activates it.
    void present();

    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    InfoWindow() = default;
    void create(HWND owner, const wchar_t* className, const info::InfoFrame& frame);
    // The text box, named for screen readers.
    void addTextBox(const info::InfoControl& place, const std::string& text,
                    std::string_view accessibleName);

    // A message the window itself handles; false to leave it to the default handling.
    virtual bool handleOwn(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    HWND window_ = nullptr;
    HWND textBox_ = nullptr;
};

}  // namespace bastrel::win32
