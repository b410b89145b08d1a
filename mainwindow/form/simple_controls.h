#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/form/control_views.h"
#include "mainwindow/form/notification.h"
#include "rename/rename_window.h"

// The main window's simple controls. Each keeps its own value; a write by the program shows
// the new value in the control's view and raises the control's change notification nested
// inside the write, whatever toolkit draws the view. A view passes the user's input on
// through the user-side calls.
namespace bastrel::form {

// A single-line text box (newname1, newname2).
class TextBox {
public:
    explicit TextBox(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    // A text equal to the current one changes nothing and raises nothing, so the caret
    // and the selection stay where they are.
    void setText(std::string text);

    // The user edited the text; the view already shows it.
    void userEdited(std::string text);
    // The focus moved from this box to another control of the window.
    void userLeft() { lostFocus.raise(); }

    void attach(TextView* view);

    Notification changed;
    Notification lostFocus;

private:
    std::string text_;
    TextView* view_ = nullptr;
};

// An editable combo box with a drop-down list (oldname, newname3). Typing raises the text
// change; picking an entry replaces the text and raises the click.
class ComboBox {
public:
    ComboBox(std::vector<std::string> entries, std::string text)
        : entries_(std::move(entries)), text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    const std::vector<std::string>& entries() const { return entries_; }
    // The first entry that bears the text exactly, which a view shows as the current one so
    // that the arrow keys pick the entries next to it; nothing when no entry does.
    std::optional<std::size_t> entryOfText() const;

    void userEdited(std::string text);
    void userPicked(std::size_t entry);

    void attach(TextView* view);

    Notification changed;
    Notification clicked;

private:
    std::vector<std::string> entries_;
    std::string text_;
    TextView* view_ = nullptr;
};

// A check box: 0 clear, 1 ticked, 2 greyed. Its click notification is raised whenever the
// value changes; a user's click toggles between clear and ticked.
class CheckBox {
public:
    CheckValue value() const { return value_; }
    void setValue(CheckValue value);
    void userClicked();

    void attach(CheckView* view);

    Notification clicked;

private:
    CheckValue value_ = CheckValue::clear;
    CheckView* view_ = nullptr;
};

// A command button that can be disabled (Command1).
class CommandButton {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // A press by mouse or key; a disabled button takes none.
    void userClicked();

    void attach(ButtonView* view);

    Notification clicked;

private:
    bool enabled_ = true;
    ButtonView* view_ = nullptr;
};

// A label, or the window's caption.
class Caption {
public:
    using Clock = std::chrono::steady_clock;
    // No screen shows more than one picture in this time.
    static constexpr std::chrono::milliseconds frame{16};

    explicit Caption(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // For a text written faster than a screen can show it: the caption takes the text at
    // once, but its view is told at most once a frame. A text written less than a frame
    // after the view was last told waits for a write a frame later, or for showHeldBack().
    void setTextByFrame(std::string text, Clock::time_point now);
    // Tells the view the text that setTextByFrame() held back, if any.
    void showHeldBack();

    void attach(CaptionView* view);

private:
    void show();

    std::string text_;
    CaptionView* view_ = nullptr;
    std::optional<Clock::time_point> shownByFrameAt_;
    bool heldBack_ = false;
};

}  // namespace bastrel::form
