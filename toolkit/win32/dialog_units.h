#pragma once

#include <windows.h>

#include <string>

#include "mainwindow/form/twips.h"

// Places and sizes in twips as the screen's pixels, and the fonts of the windows.
namespace bastrel::win32 {

// The dots per inch of the screen as the program sees it (it is aware of the system's
// setting): 96 unless the user chose larger text.
int screenDpi();

// Twips as the screen's pixels (form::pixelsOfTwips() at the screen's dots per inch).
int pixelsOfTwips(int twips);
// A place in twips as the screen's pixels: left, top, right, bottom.
RECT placeOf(const form::TwipsRect& place);

// The default dialog font, Tahoma 8 pt, made once for the program.
HFONT dialogFont();

// A font of the face at the size in points.
HFONT createFont(const wchar_t* face, int points, bool underline, BYTE charset);

void setFont(HWND window, HFONT font);

// The size of the text on one line in the font.
SIZE textExtent(HFONT font, const std::wstring& text);

// The height of a line of the font.
int lineHeight(HFONT font);

}  // namespace bastrel::win32
