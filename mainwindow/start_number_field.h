#pragma once

#include <QLineEdit>

namespace bastrel {

// The start-number text box: a line edit that also tells when it loses the focus.
class StartNumberField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void focusLost();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace bastrel
