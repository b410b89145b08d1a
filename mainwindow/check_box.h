#pragma once

#include <QCheckBox>

#include "rename_window.h"

namespace bastrel {

// A check box whose value may be set to greyed by the program, while a user's click
// only toggles between clear and ticked.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

    CheckValue value() const;
    void setValue(CheckValue value);

protected:
    void nextCheckState() override;
};

}  // namespace bastrel
