#pragma once

#include <system_error>

namespace bastrel {

// A Windows error as the condition that the rename report words for the user: the name
// exists (183, 80), not found (2, 3), no access (5), busy (32, 33), too long (206), an
// invalid name (123, 161: the run's invalid-name error) and a few more; any other keeps its
// Windows number.
std::error_code errorOfWindows(unsigned long error);

// The error of the calling thread's last failed W call.
std::error_code lastWindowsError();

}  // namespace bastrel
