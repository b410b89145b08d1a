#include "infowindows/qt/web_link_label.h"

#include <QMouseEvent>

namespace bastrel {

WebLinkLabel::WebLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void WebLinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
    }
    event->accept();
}

void WebLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

// QWidget would treat the double click as another press; here it is only swallowed, so that
// the release after it makes no second click.
void WebLinkLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace bastrel
