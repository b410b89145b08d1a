#pragma once

#include <cstddef>
#include <string>

#include "rename/rename_window.h"

// What a front end draws for each kind of control. A view only draws what the form's control
// tells it and passes the user's input back to the control; all values live in the form.
// Texts are UTF-8.
namespace bastrel::form {

class TextView {
public:
    virtual ~TextView() = default;
    virtual void showText(const std::string& text) = 0;
};

class CheckView {
public:
    virtual ~CheckView() = default;
    virtual void showValue(CheckValue value) = 0;
};

class ButtonView {
public:
    virtual ~ButtonView() = default;
    virtual void showEnabled(bool enabled) = 0;
};

class CaptionView {
public:
    virtual ~CaptionView() = default;
    virtual void showCaption(const std::string& text) = 0;
};

// Tells a screen reader a text without moving the focus, politely: after what it is saying.
class AnnouncementView {
public:
    virtual ~AnnouncementView() = default;
    virtual void announce(const std::string& text) = 0;
};

// The rows of a list control; the view reads them from the control when told that they
// changed (a file list may hold a million rows: the view asks only for those it shows).
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual std::size_t rowCount() const = 0;
    virtual std::string rowText(std::size_t row) const = 0;
    // Levels of indentation (the folder list's chain); 0 elsewhere.
    virtual int rowDepth(std::size_t) const { return 0; }
    // Drawn as an open folder (the folder list's chain).
    virtual bool rowOpen(std::size_t) const { return false; }
};

class ListView {
public:
    virtual ~ListView() = default;
    virtual void showRows(const RowSource& rows) = 0;
    // The row shown as chosen; nothing chosen when the list has no such row.
    virtual void showCurrent(std::size_t row) = 0;
};

}  // namespace bastrel::form
