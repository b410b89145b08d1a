#pragma once

#include <windows.h>

// A window of the program's own class whose messages go to an object.
namespace bastrel::win32 {

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Registers the class once (with the icon when given) and creates a top-level window of it
// whose messages go to the target from WM_NCCREATE on, until WM_NCDESTROY.
HWND createTargetWindow(const wchar_t* className, HICON icon, HICON smallIcon, DWORD exStyle,
                        DWORD style, const wchar_t* caption, RECT bounds, HWND owner, HMENU menu,
                        MessageTarget& target);

// Bounds that leave the place of a new overlapped window of that size to the system.
inline RECT defaultPlace(SIZE size) {
    return {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT + size.cx, CW_USEDEFAULT + size.cy};
}

// The size a window of the styles (with a menu bar or not) needs for the client size.
SIZE windowSizeFor(SIZE client, DWORD style, DWORD exStyle, bool menu);

// Gives the window exactly the client size: the menu bar may take more than one line.
void fitClientSize(HWND window, SIZE client);

HINSTANCE programInstance();

}  // namespace bastrel::win32
