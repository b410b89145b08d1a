#include "progress_label.h"

namespace bastrel {

ProgressLabel::ProgressLabel(const QString& text, int rightEdge, int top, QWidget* parent)
    : QLabel(parent), rightEdge_(rightEdge), top_(top) {
    setAlignment(Qt::AlignRight | Qt::AlignTop);
    setProgressText(text);
}

void ProgressLabel::setProgressText(const QString& text) {
    if (text == this->text()) {
        return;
    }
    setText(text);
    const QSize size = sizeHint();
    setGeometry(rightEdge_ - size.width(), top_, size.width(), size.height());
}

}  // namespace bastrel
