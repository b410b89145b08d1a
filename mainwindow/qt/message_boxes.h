#pragma once

#include "rename/message_box.h"

class QWidget;

namespace bastrel {

// The program's real modal message boxes, owned by a window, with Russian buttons whatever
// the locale; closing a box counts as Cancel where it has one, as OK otherwise.
class ModalMessageBoxes : public MessageBoxes {
public:
    explicit ModalMessageBoxes(QWidget* owner = nullptr) : owner_(owner) {}
    MessageAnswer messageBox(std::string_view prompt, std::string_view title,
                             MessageStyle style) override;

private:
    QWidget* owner_;
};

}  // namespace bastrel
