#include "mainwindow/qt/progress_label.h"

namespace bastrel {

namespace {
constexpr int framePeriodMs = 16;
}

ProgressLabel::ProgressLabel(const QString& text, const form::ProgressRoom& room, int top,
                             QWidget* parent)
    : QLabel(parent), room_(room), top_(top) {
    setAlignment(Qt::AlignRight | Qt::AlignTop);
    nextFrame_.setSingleShot(true);
    connect(&nextFrame_, &QTimer::timeout, this, &ProgressLabel::showWaitingText);
    setProgressText(text);
}

void ProgressLabel::setProgressText(const QString& text) {
    progressText_ = text;
    if (!sinceShown_.isValid() || sinceShown_.elapsed() >= framePeriodMs) {
        display(text);
    } else if (!nextFrame_.isActive()) {
        nextFrame_.start(framePeriodMs - static_cast<int>(sinceShown_.elapsed()));
    }
}

void ProgressLabel::showWaitingText() {
    display(progressText_);
}

void ProgressLabel::display(const QString& text) {
    sinceShown_.restart();
    if (text == this->text()) {
        return;
    }
    setText(text);
    placeFor(text);
}

void ProgressLabel::placeFor(const QString& text) {
    // The size of a one-line text; sizeHint() would lay the text out in full each time.
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    const int width = metrics.horizontalAdvance(text) + margins.left() + margins.right();
    const int height = metrics.height() + margins.top() + margins.bottom();
    setGeometry(form::progressLabelLeft(width, room_), top_, width, height);
}

}  // namespace bastrel
