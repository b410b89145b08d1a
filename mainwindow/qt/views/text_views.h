#pragma once

#include <QComboBox>
#include <QLineEdit>

#include "mainwindow/form/simple_controls.h"

namespace bastrel {

// A line edit as the view of a form text box: the user's edits and a move of the focus to
// another control go to the box; the box's writes are drawn.
class LineEditView : public QLineEdit, public form::TextView {
    Q_OBJECT
public:
    LineEditView(form::TextBox& box, QWidget* parent);
    void showText(const std::string& text) override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    form::TextBox& box_;
};

// An editable combo box as the view of a form combo box: typing and picking an entry go to
// the box.
class ComboBoxView : public QComboBox, public form::TextView {
    Q_OBJECT
public:
    ComboBoxView(form::ComboBox& box, QWidget* parent);
    void showText(const std::string& text) override;

private:
    form::ComboBox& box_;
};

}  // namespace bastrel
