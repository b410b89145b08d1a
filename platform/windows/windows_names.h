#pragma once

#include <string_view>

namespace bastrel {

// Whether Windows takes the text as the name of a file in a folder. Refused: the characters
// < > : " / \ | ? * and the codes 1 to 31; a name that ends in a dot or a blank (the normal
// path syntax strips them, and through \\?\ they make a file that most programs cannot
// open); and the device names CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9 (and with
// the digits ¹ ² ³), with any extension, in any case ("com1.jpg" too).
bool isWindowsFileName(std::wstring_view name);

}  // namespace bastrel
