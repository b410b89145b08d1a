#include "start_number_field.h"

namespace bastrel {

void StartNumberField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit focusLost();
}

}  // namespace bastrel
