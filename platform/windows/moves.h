#pragma once

#include <string>
#include <system_error>

#include "platform/windows/held_folder.h"

namespace bastrel {

// How a move is made: on Windows in one call that never replaces; under Wine, which checks
// that the new name is free and then renames by the paths it saved when the entry and the
// folder were opened (so that a file made in between is replaced, and a folder swapped in at
// the path meanwhile has its own file renamed), over a reservation: the new name is first
// made as an empty file of the program's own relative to the held folder, and the entry moves
// over only that file, proved to be the program's own just before. After such a move the
// held folder is looked at: a move that reached another folder is reported as such
// (FileError::otherFolderRenamed, FileError::movedOutOfFolder). On both, a move that answered
// an error but took effect counts as done.
enum class MoveSteps {
    oneCall,
    overReservation,
};

// The steps for the system that the program runs on, told by what its ntdll exports.
MoveSteps movesOfThisSystem();

// Gives the held entry the name `newName` in the held folder, through the entry's handle, so
// that an entry bearing the new name is never replaced (std::errc::file_exists then); a link
// is moved as itself. A new name that Windows does not take as a file name fails with the
// run's invalid-name error, one longer than the volume takes with filename_too_long, and
// both touch nothing. A change of letter case alone goes through a temporary name where the
// file system refuses it as an existing name or reports it done without the new spelling.
std::error_code moveHeldEntry(const HeldFolder& folder, HeldEntry& entry,
                              const std::wstring& newName, MoveSteps steps = movesOfThisSystem());

}  // namespace bastrel
