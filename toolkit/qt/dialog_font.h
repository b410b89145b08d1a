#pragma once

class QFont;

namespace bastrel {

// The windows are laid out for an 8-point dialog font of Tahoma's width. Makes that font
// the application's font: Tahoma where the system has it, else the Tahoma-metric font
// that Wine's fonts package ships; where neither exists the platform's font stays.
void useDialogFont();

// The height of a row of a list in `font`: the font's cell height as the classic lists take
// it, its ascent and descent for Windows (13 pixels for Tahoma 8 at 96 dots per inch). Qt
// takes the smaller typographic ascent of such fonts, which sets the rows too close.
int listRowHeight(const QFont& font);

}  // namespace bastrel
