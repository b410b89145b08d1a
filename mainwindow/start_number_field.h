#pragma once

#include <QLineEdit>

namespace bastrel {

// The start-number text box: a line edit that also tells when the focus moves from it to
// another control of its window.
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
