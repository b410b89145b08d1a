#pragma once

#include "infowindows/win32/text_window.h"

namespace bastrel::win32 {

// The Help window "Form3": the usage text in a read-only text box.
class HelpWindow : public InfoWindow {
public:
    explicit HelpWindow(HWND owner);
};

}  // namespace bastrel::win32
