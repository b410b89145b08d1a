#include "start_number_field.h"

#include <QFocusEvent>

namespace bastrel {

void StartNumberField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The window losing activation (to a message box of its own, a menu or another
    // program) keeps the focus on this field within the window; only a move of the focus
    // to another control of the window counts.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        emit focusLost();
    }
}

}  // namespace bastrel
