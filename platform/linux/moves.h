#pragma once

#include <sys/types.h>

#include <string>
#include <system_error>

#include "platform/linux/system_calls.h"

namespace bastrel {

// Which file a directory entry is: its device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// Gives the entry `from` of the folder that `dirfd` holds open the name `to` in the same
// folder, never replacing an entry that bears it (std::errc::file_exists then). Where the
// file system lacks the no-replace flag it links and unlinks, and where it lacks hard
// links too it reserves the new name with a fresh empty file and renames over that one;
// FileError::noReplaceUnsupported where neither works. A change of letter case alone,
// which a case-insensitive folder sees as the same name, goes through a temporary name.
//
// No answer is taken on trust: after a call that answers an error, both names are looked
// at, and the result tells what is true of `known` (the file that was read as `from`;
// without it, of what is under `from` before a fallback's first call). A name is removed
// only while it is proved to be a name the move made, or a second name of a file that
// keeps another; what other programs put under either name meanwhile is left alone.
std::error_code moveEntryNoReplace(LinuxSystemCalls& calls, int dirfd, const std::string& from,
                                   const std::string& to, const FileIdentity* known = nullptr);

}  // namespace bastrel
