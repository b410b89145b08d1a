#include "progress_label.h"

namespace bastrel {

namespace {
constexpr int framePeriodMs = 16;
}

ProgressLabel::ProgressLabel(const QString& text, int rightEdge, int top, QWidget* parent)
    : QLabel(parent), rightEdge_(rightEdge), top_(top) {
    setAlignment(Qt::AlignRight | Qt::AlignTop);
    nextFrame_.setSingleShot(true);
    connect(&nextFrame_, &QTimer::timeout, this, &ProgressLabel::paintWaitingText);
    setProgressText(text);
}

void ProgressLabel::setProgressText(const QString& text) {
    if (text == this->text()) {
        return;
    }
    const bool paintNow = !sincePainted_.isValid() || sincePainted_.elapsed() >= framePeriodMs;
    if (paintNow) {
        sincePainted_.restart();
    } else {
        // The text changes now; its paint waits for the next frame.
        setUpdatesEnabled(false);
        if (!nextFrame_.isActive()) {
            nextFrame_.start(framePeriodMs - static_cast<int>(sincePainted_.elapsed()));
        }
    }
    setText(text);
    // The size of a one-line text; sizeHint() would lay the text out in full each time.
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    const int width = metrics.horizontalAdvance(text) + margins.left() + margins.right();
    const int height = metrics.height() + margins.top() + margins.bottom();
    setGeometry(rightEdge_ - width, top_, width, height);
}

void ProgressLabel::paintWaitingText() {
    sincePainted_.restart();
    setUpdatesEnabled(true);
}

}  // namespace bastrel
