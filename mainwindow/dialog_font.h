#pragma once

namespace bastrel {

// The windows are laid out for an 8-point dialog font of Tahoma's width. Makes that font
// the application's font: Tahoma where the system has it, else the Tahoma-metric font
// that Wine's fonts package ships; where neither exists the platform's font stays.
void useDialogFont();

}  // namespace bastrel
