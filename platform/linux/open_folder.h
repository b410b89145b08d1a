#pragma once

#include <sys/types.h>

#include <memory>
#include <system_error>

#include "platform/linux/system_calls.h"
#include "rename/file_system.h"

namespace bastrel {

// Opens the folder at the path (a link there is followed) and checks that it is the
// identified one; clearing read-only gives write back as far as the umask lets it.
std::unique_ptr<OpenFolder> openLinuxFolder(LinuxSystemCalls& calls, mode_t umask,
                                            const ChosenFolder& folder, std::error_code& error);

}  // namespace bastrel
