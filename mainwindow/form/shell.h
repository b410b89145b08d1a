#pragma once

#include "message_box.h"

namespace bastrel::form {

// What the form needs of the program around its window: modal boxes, the event loop, the
// information windows and the end of the program.
// Its message boxes are modal and owned by the main window.
class Shell : public MessageBoxes {
public:
    // Lets the event loop handle every pending event, then comes back.
    virtual void yield() = 0;
    // Shows the About or Help window: built if it is not open, modeless, owned by the main
    // window, one of each at most.
    virtual void showAbout() = 0;
    virtual void showHelp() = 0;
    // Ends the program at once: every window closes and the process stops.
    virtual void quit() = 0;
};

}  // namespace bastrel::form
