#include "mainwindow/qt/message_boxes.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>

#include "toolkit/qt/tool_window_frame.h"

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

// A message box at least as wide as its title needs. The window manager draws the title in
// a font of its own that the program cannot ask for; window managers take the desktop's
// font in bold, so the box makes room for the title in that font and for the frame's
// buttons beside it. Qt sizes the box anew when it shows and when its layout changes.
class TitledBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
            const int needed = titleWidth();
            if (width() < needed) {
                setFixedWidth(needed);
            }
        }
        return handled;
    }

private:
    int titleWidth() const {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setBold(true);
        const QFontMetrics metrics(font);
        // The close box and the margins of the title bar, on each side of the title.
        constexpr int buttonRoomInLines = 6;
        return metrics.horizontalAdvance(windowTitle()) + buttonRoomInLines * metrics.height();
    }
};

}  // namespace

MessageAnswer ModalMessageBoxes::messageBox(std::string_view prompt, std::string_view title,
                                            MessageStyle style) {
    TitledBox box(iconOf(style.icon), fromUtf8(title), fromUtf8(prompt), QMessageBox::NoButton,
                  owner_);
    ToolWindowFrame::apply(box, ToolWindowFrame::Kind::messageBox);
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
