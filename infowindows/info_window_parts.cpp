#include "info_window_parts.h"

namespace bastrel::info {

void setUpInfoWindow(QWidget& window, const QString& objectName, const QString& caption,
                     QSize clientSize) {
    window.setObjectName(objectName);
    window.setWindowTitle(caption);
    ToolWindowFrame::apply(window, ToolWindowFrame::Kind::window);
    window.setFixedSize(clientSize);
    window.setAttribute(Qt::WA_DeleteOnClose);
}

QPlainTextEdit* addInfoTextBox(QWidget& window, const QRect& geometry, const QString& text) {
    auto* box = new QPlainTextEdit(&window);
    box->setObjectName(QStringLiteral("Text1"));
    box->setGeometry(geometry);
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab stops every eight average character widths, as in the classic edit box.
    box->setTabStopDistance(8 * box->fontMetrics().averageCharWidth());
    box->setPlainText(text);
    box->setFocus();
    return box;
}

}  // namespace bastrel::info
