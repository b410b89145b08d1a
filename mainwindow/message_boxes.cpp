#include "message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "rename_window.h"

namespace bastrel {

namespace {

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
        case 16:
            return QMessageBox::Critical;
        case 32:
            return QMessageBox::Question;
        case 48:
            return QMessageBox::Warning;
        case 64:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

int ModalMessageBoxes::show(const QString& prompt, const QString& title, int style) {
    QMessageBox box(iconOf(style), title, prompt, QMessageBox::NoButton, owner_);
    box.setTextFormat(Qt::PlainText);
    // The captions are the program's own, so that they are Russian whatever the locale.
    QPushButton* ok = box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole);
    QPushButton* escape = ok;
    if ((style & 0x0F) == messagebox::okCancel) {
        escape = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    }
    box.setDefaultButton(ok);
    box.setEscapeButton(escape);
    box.exec();
    return box.clickedButton() == static_cast<QAbstractButton*>(ok) ? messagebox::answerOk
                                                                    : messagebox::answerCancel;
}

}  // namespace bastrel
