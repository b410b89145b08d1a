#include "check_box.h"

namespace bastrel {

CheckValue CheckBox::value() const {
    switch (checkState()) {
        case Qt::Checked:
            return CheckValue::ticked;
        case Qt::PartiallyChecked:
            return CheckValue::greyed;
        default:
            return CheckValue::clear;
    }
}

void CheckBox::setValue(CheckValue value) {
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

void CheckBox::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace bastrel
