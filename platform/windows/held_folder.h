#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/windows/folder_handle.h"
#include "rename/file_system.h"

namespace bastrel {

// An entry of a held folder, open by the name it was found under.
struct HeldEntry {
    OwnedHandle handle;
    std::uint64_t id = 0;  // its file index: the same file answers with the same one
    std::wstring name;     // its name in the folder, as far as the program's calls know
    DWORD attributes = 0;  // as they were read, kept up to date with what is written
};

// The folder of a rename run, held open from the first file to the last: every entry is
// reached by its name relative to this handle, never by a path, so that a folder put in
// its place at the path meanwhile is never acted on.
class HeldFolder {
public:
    HeldFolder(ChosenFolder chosen, OwnedHandle handle);

    const ChosenFolder& chosen() const { return chosen_; }
    HANDLE handle() const { return handle_.get(); }
    // The longest name that the folder's volume takes, in UTF-16 units.
    std::size_t longestName() const { return longestName_; }

    // Success while the folder at the path is still this one; FileError::folderReplaced
    // once another folder or none is there.
    std::error_code check() const;

    // Opens the entry (a link as itself; never a folder, FileError::folderEntry, nor a pipe or
    // a device, FileError::specialEntry) to read and change it, and reads its id and
    // attributes. Others may
    // go on reading and writing it but, on Windows, not rename or delete it while it is held. A
    // name that several entries answer to (Wine shows every name that is not UTF-8 on Linux with
    // U+FFFD for its bad bytes) opens none of them: FileError::nameNotUnique.
    std::error_code open(std::wstring_view name, HeldEntry& entry) const;

    // Whether the entry that the folder has under the name is the file with this id, and
    // with no other name.
    bool holds(std::wstring_view name, std::uint64_t id) const;
    bool holdsAsItsOnlyName(std::wstring_view name, std::uint64_t id) const;

    // Whether the folder lists an entry under exactly this spelling.
    bool listsSpelled(std::wstring_view name) const;

private:
    ChosenFolder chosen_;
    std::wstring path_;  // in the \\?\ form
    OwnedHandle handle_;
    std::size_t longestName_;
};

}  // namespace bastrel
