#include "message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace bastrel {

namespace {

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::critical:
            return QMessageBox::Critical;
        case MessageIcon::question:
            return QMessageBox::Question;
        case MessageIcon::none:
            break;
    }
    return QMessageBox::NoIcon;
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

MessageAnswer ModalMessageBoxes::messageBox(std::string_view prompt, std::string_view title,
                                            MessageStyle style) {
    QMessageBox box(iconOf(style.icon), fromUtf8(title), fromUtf8(prompt), QMessageBox::NoButton,
                    owner_);
    box.setTextFormat(Qt::PlainText);
    // The captions are the program's own, so that they are Russian whatever the locale.
    QPushButton* ok = box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole);
    QPushButton* escape = ok;
    if (style.buttons == MessageButtons::okCancel) {
        escape = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    }
    box.setDefaultButton(ok);
    box.setEscapeButton(escape);
    box.exec();
    return box.clickedButton() == static_cast<QAbstractButton*>(ok) ? MessageAnswer::ok
                                                                    : MessageAnswer::cancel;
}

}  // namespace bastrel
