#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "file_system.h"
#include "rename_window.h"

namespace bastrel {

// One file that kept its old name, or one renamed file whose attribute word could not be
// set. Names as the file list and the file system give them.
struct RenameFailure {
    std::string oldName;
    std::string newName;
    std::error_code error;  // invalidNameError() for a new name that is not one name
    // False when the file's attributes, reset for the rename, could not be given back.
    bool attributesRestored = true;
};

struct RenameOutcome {
    enum class Ending { cancelled, completed, runtimeError, stopped };
    Ending ending = Ending::cancelled;
    std::vector<RenameFailure> failures;           // files that kept their old names
    std::vector<RenameFailure> attributeFailures;  // renamed files without their attributes
};

// The error of a new name that is not a single name in the folder.
std::error_code invalidNameError();

// A rename run: after the confirmation, every entry of the file list in its order gets
// prefix + running number + extension in the same folder, with the chosen attributes.
RenameOutcome runRename(RenameWindow& window, FileSystem& fileSystem);

}  // namespace bastrel
