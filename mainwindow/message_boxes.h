#pragma once

#include <QString>

class QWidget;

namespace bastrel {

// Every message box of the main window goes through here, so that tests can answer
// them without a modal loop.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Style: buttons (0 OK, 1 OK and Cancel) plus icon (16 critical, 32 question,
    // 48 warning, 64 information). Gives 1 for OK, 2 for Cancel.
    virtual int show(const QString& prompt, const QString& title, int style) = 0;
};

// Real modal message boxes, owned by a window.
class ModalMessageBoxes : public MessageBoxes {
public:
    explicit ModalMessageBoxes(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }
    int show(const QString& prompt, const QString& title, int style) override;

private:
    QWidget* owner_;
};

}  // namespace bastrel
