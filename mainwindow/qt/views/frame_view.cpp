#include "mainwindow/qt/views/frame_view.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyle>

namespace bastrel {

namespace {
// Where the title starts, and the gap left in the line on each side of it.
constexpr int titleLeft = 8;
constexpr int titleGap = 2;
}  // namespace

FrameView::FrameView(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void FrameView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QRect titleRect(titleLeft, 0, metrics.horizontalAdvance(title()), metrics.height());
    const QRect line = rect().adjusted(0, metrics.height() / 2, 0, 0);

    painter.save();
    painter.setClipRegion(QRegion(rect()) - titleRect.adjusted(-titleGap, 0, titleGap, 0));
    qDrawShadeRect(&painter, line, palette(), true, 1, 0);
    painter.restore();

    style()->drawItemText(&painter, titleRect, Qt::AlignLeft | Qt::AlignTop, palette(), isEnabled(),
                          title(), QPalette::WindowText);
}

}  // namespace bastrel
