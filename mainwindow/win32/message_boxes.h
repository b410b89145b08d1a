#pragma once

#include <windows.h>

#include "rename/message_box.h"

namespace bastrel::win32 {

// The program's real modal message boxes (MessageBoxW), owned by a window, with the style
// value as it is; closing a box counts as Cancel where it has one, as OK otherwise.
class ModalMessageBoxes : public MessageBoxes {
public:
    explicit ModalMessageBoxes(HWND owner) : owner_(owner) {}
    MessageAnswer messageBox(std::string_view prompt, std::string_view title,
                             MessageStyle style) override;

private:
    HWND owner_;
};

}  // namespace bastrel::win32
