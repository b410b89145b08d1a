#include "infowindows/qt/window_parts.h"

namespace bastrel::info {

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void setUpInfoWindow(QWidget& window, const InfoFrame& frame) {
    window.setObjectName(fromUtf8(frame.name));
    window.setWindowTitle(fromUtf8(frame.caption));
    ToolWindowFrame::apply(window, ToolWindowFrame::Kind::window);
    window.setFixedSize(form::pixelsOfTwips(frame.clientWidth),
                        form::pixelsOfTwips(frame.clientHeight));
    window.setAttribute(Qt::WA_DeleteOnClose);
}

QPlainTextEdit* addInfoTextBox(QWidget& window, const InfoControl& place, const QString& text) {
    auto* box = new QPlainTextEdit(&window);
    box->setObjectName(fromUtf8(place.name));
    box->setGeometry(rectOf(place));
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
