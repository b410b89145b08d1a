#pragma once

#include <windows.h>

#include <oleacc.h>

#include <functional>
#include <string>

// What a control tells screen readers (MSAA, and UI Automation through it), answered by the
// program itself through WM_GETOBJECT: the control's role, name and description, and the rows
// of a list that holds no rows of its own. Where, whose child and what next is left to the
// system's own object for the window.
namespace bastrel::win32 {

// The rows of a list box that draws rows it does not hold; asked for one row at a time, so
// that a list of a million rows costs nothing until a row is read.
class AccessibleRows {
public:
    virtual ~AccessibleRows() = default;
    virtual long rowCount() const = 0;
    virtual std::wstring rowName(long row) const = 0;
    virtual std::wstring rowDescription(long) const { return {}; }
    // STATE_SYSTEM_EXPANDED or _COLLAPSED for a folder row, 0 for none.
    virtual long rowOpenState(long) const { return 0; }
};

struct AccessibleFacts {
    long role = ROLE_SYSTEM_CLIENT;
    // The name; empty: the window's text.
    std::function<std::wstring()> name;
    std::wstring description;
    // The rows of a list box; nullptr for another control.
    const AccessibleRows* rows = nullptr;
    // What the default action does (the link's click); empty: the system's.
    std::function<void()> defaultAction;
    std::wstring defaultActionName;
};

// From now on the control answers WM_GETOBJECT for its client area with an object that tells
// these facts, until it is destroyed.
void serveAccessibleObject(HWND control, AccessibleFacts facts);

// Has screen readers say the control's name anew when it changes, politely (after what they
// are saying): the control is a polite live region, and its change is told.
void makePoliteLiveRegion(HWND control);
void liveRegionChanged(HWND control);

}  // namespace bastrel::win32
