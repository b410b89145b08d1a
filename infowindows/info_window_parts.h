#pragma once

#include <QPlainTextEdit>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include "tool_window_frame.h"

// What the About and Help windows share: their frame and their text box.
namespace bastrel::info {

// Places and sizes of these windows are laid out in twips, 15 to a pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

constexpr QSize sizeFromTwips(int width, int height) {
    return {width / kTwipsPerPixel, height / kTwipsPerPixel};
}

constexpr QRect rectFromTwips(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

// A small tool window in front of its owner, with a caption and a close box only.
constexpr Qt::WindowFlags kInfoWindowFlags = ToolWindowFrame::toolFlags;

// Names the window, gives it its caption, the tool window's frame and a fixed client size,
// and has it deleted when it is closed, so that the next opening builds it afresh.
void setUpInfoWindow(QWidget& window, const QString& objectName, const QString& caption,
                     QSize clientSize);

// Adds the window's read-only text box "Text1", which holds the keyboard focus.
QPlainTextEdit* addInfoTextBox(QWidget& window, const QRect& geometry, const QString& text);

}  // namespace bastrel::info
