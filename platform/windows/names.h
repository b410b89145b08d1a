#pragma once

#include <string_view>

namespace bastrel {

// Whether Windows takes the text as the name of a file in a folder. Refused: the characters
// < > : " / \ | ? * and the codes 1 to 31; a name that ends in a dot or a blank (the normal
// path syntax strips them, and through \\?\ they make a file that most programs cannot
// open); and the device names CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9 (and with
// the digits ¹ ² ³), with any extension, in any case ("com1.jpg" too).
bool isWindowsFileName(std::wstring_view name);

// Whether Windows can reach an entry that the folder lists under this name: not when it holds
// one of the characters < > : " / \ | ? * or a code from 1 to 31, which a file system seen
// from elsewhere (Linux through Wine) may have in its names.
bool isAddressableName(std::wstring_view name);

}  // namespace bastrel
