#pragma once

#include <QCheckBox>
#include <QPushButton>

#include "mainwindow/form/simple_controls.h"

namespace bastrel {

// A check box as the view of a form check box: a click goes to the box, which decides the
// new value; the value is drawn as clear, ticked or greyed.
class CheckBoxView : public QCheckBox, public form::CheckView {
    Q_OBJECT
public:
    CheckBoxView(form::CheckBox& box, const QString& caption, QWidget* parent);
    void showValue(CheckValue value) override;

protected:
    void nextCheckState() override;

private:
    form::CheckBox& box_;
};

// A push button as the view of a form command button; Enter presses it when it has the
// focus, as Space does.
class PushButtonView : public QPushButton, public form::ButtonView {
    Q_OBJECT
public:
    PushButtonView(form::CommandButton& button, const QString& caption, QWidget* parent);
    void showEnabled(bool enabled) override;

private:
    form::CommandButton& button_;
};

}  // namespace bastrel
