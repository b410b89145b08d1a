#pragma once

namespace bastrel::form {

// What the form needs of the program around its window: the event loop, the information
// windows and the end of the event loop. Each front end gives its own.
class Shell {
public:
    virtual ~Shell() = default;
    // Lets the event loop handle every pending event, then comes back. True when it handled
    // any.
    virtual bool yield() = 0;
    // Shows the About or Help window: built if it is not open, modeless, owned by the main
    // window, one of each at most.
    virtual void showAbout() = 0;
    virtual void showHelp() = 0;
    // Closes whichever of the two is open.
    virtual void closeInfoWindows() = 0;
    // Hides the main window and ends the event loop, after which the program ends.
    virtual void endEventLoop() = 0;
};

}  // namespace bastrel::form
