#pragma once

#include <windows.h>

namespace bastrel::win32 {

// The About window's logo, the JPEG of the program's resources, as a bitmap of 100 x 41
// pixels; nullptr when it cannot be read. The caller deletes it.
HBITMAP loadLogo();

}  // namespace bastrel::win32
