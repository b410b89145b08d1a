#pragma once

#include "mainwindow/form/wait_policy.h"

namespace bastrel {

// The wait policy of the running application, made on first use, with its pump over Qt's
// event loop: during a wait, timers, painting and the window system's own events go on, the
// menu bar and its menus take their input (so that Exit can end the program), a window's close
// box works, Escape gives the wait up and the rest of the user's input is held back.
form::WaitPolicy& windowWaiter();

}  // namespace bastrel
