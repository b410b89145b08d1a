#pragma once

#include <string_view>

// The numbers of the main window's controls and menu items in its WM_COMMAND messages. None
// is IDOK (1) or IDCANCEL (2), which the keyboard handling sends for Enter and Escape.
namespace bastrel::win32 {

// 100 + the control's row in the layout table; 0 for another name.
int controlId(std::string_view name);

// The menu item's command; 0 for another name (the separator has none).
int menuItemId(std::string_view name);

}  // namespace bastrel::win32
