#pragma once

#include <QPlainTextEdit>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include "infowindows/form/info_layout.h"
#include "toolkit/qt/tool_window_frame.h"

// What the About and Help windows share: their frame and their text box.
namespace bastrel::info {

// The place of a control in the window's pixels.
inline QRect rectOf(const InfoControl& control) {
    const form::PixelRect rect = form::pixelsOf(control.place);
    return {rect.left, rect.top, rect.width, rect.height};
}

// A small tool window in front of its owner, with a caption and a close box only.
constexpr Qt::WindowFlags kInfoWindowFlags = ToolWindowFrame::toolFlags;

// Names the window, gives it its caption, the tool window's frame and its fixed client size,
// and has it deleted when it is closed, so that the next opening builds it afresh.
void setUpInfoWindow(QWidget& window, const InfoFrame& frame);

// Adds the window's read-only text box, which holds the keyboard focus.
QPlainTextEdit* addInfoTextBox(QWidget& window, const InfoControl& place, const QString& text);

}  // namespace bastrel::info
