#pragma once

#include <string>
#include <system_error>

#include "linux_system_calls.h"

namespace bastrel {

// Gives the entry `from` of the folder that `dirfd` holds open the name `to` in the same
// folder, never replacing an entry that bears it (std::errc::file_exists then). Where the
// file system lacks the no-replace flag it links and unlinks, and where it lacks hard
// links too it reserves the new name with a fresh empty file and renames over that one;
// FileError::noReplaceUnsupported where neither works. A change of letter case alone,
// which a case-insensitive folder sees as the same name, goes through a temporary name.
std::error_code moveEntryNoReplace(LinuxSystemCalls& calls, int dirfd, const std::string& from,
                                   const std::string& to);

}  // namespace bastrel
