#include "mainwindow/qt/views/button_views.h"

#include <QSignalBlocker>

namespace bastrel {

CheckBoxView::CheckBoxView(form::CheckBox& box, const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), box_(box) {
    setTristate(true);
    box_.attach(this);
}

void CheckBoxView::showValue(CheckValue value) {
    const QSignalBlocker quiet(this);
    switch (value) {
        case CheckValue::ticked:
            setCheckState(Qt::Checked);
            break;
        case CheckValue::greyed:
            setCheckState(Qt::PartiallyChecked);
            break;
        case CheckValue::clear:
            setCheckState(Qt::Unchecked);
            break;
    }
}

void CheckBoxView::nextCheckState() {
    box_.userClicked();
}

PushButtonView::PushButtonView(form::CommandButton& button, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), button_(button) {
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] { button_.userClicked(); });
    button_.attach(this);
}

void PushButtonView::showEnabled(bool enabled) {
    setEnabled(enabled);
}

}  // namespace bastrel
