#include "infowindows/qt/logo_label.h"

#include "resources/bastrel_resources.h"

namespace bastrel {

LogoLabel::LogoLabel(QWidget* parent) : QLabel(parent) {
    shownScale_ = devicePixelRatioF();
    setPixmap(logoPixmap(shownScale_));
}

void LogoLabel::paintEvent(QPaintEvent* event) {
    if (devicePixelRatioF() != shownScale_) {
        shownScale_ = devicePixelRatioF();
        setPixmap(logoPixmap(shownScale_));
    }
    QLabel::paintEvent(event);
}

}  // namespace bastrel
