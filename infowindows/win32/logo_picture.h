#pragma once

#include <windows.h>

namespace bastrel::win32 {

// The About window's logo, the JPEG of the program's resources, as a bitmap of 100 x 41
// pixels; nullptr when it cannot be read. The caller deletes it.
HBITMAP loadLogo();
// The logo drawn for the screen's dots per inch: 100 x 41 pixels, or 150 x 62 from 144 dpi
// on, or 200 x 82 from 192 dpi on.
HBITMAP loadLogo(int dpi);

}  // namespace bastrel::win32
