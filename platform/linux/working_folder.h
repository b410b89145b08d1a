#pragma once

namespace bastrel {

// Gives the program a working folder that exists: when the folder it was started in has been
// removed, the home folder becomes the working folder, or "/" when that cannot be entered.
void ensureWorkingFolder();

}  // namespace bastrel
