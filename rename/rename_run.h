#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "rename/file_system.h"
#include "rename/rename_window.h"

namespace bastrel {

// One file that kept its old name, or one renamed file whose attribute word could not be
// set. Names as the file list and the file system give them.
struct RenameFailure {
    std::string oldName;
    std::string newName;
    std::error_code error;  // invalidNameError() for a new name that is not one name
    // False when the file's attributes, reset for the rename, could not be given back.
    bool attributesRestored = true;
    // True when a call for the file was still under way as the wait was given up: what
    // became of the file is told once the file system answers.
    bool pending = false;
};

struct RenameOutcome {
    enum class Ending { cancelled, completed, runtimeError, stopped };
    Ending ending = Ending::cancelled;
    std::vector<RenameFailure> failures;           // files that kept their old names
    std::vector<RenameFailure> attributeFailures;  // renamed files without their attributes
    // Files whose rename was under way when the wait for it was given up.
    std::vector<RenameFailure> unsure;
};

// The title of the run's error box and of the boxes that report on its files.
inline constexpr std::string_view errorBoxTitle = "Обшибочка вышла";

// The error of a new name that is not a single name in the folder.
std::error_code invalidNameError();

// A rename run: after the confirmation, every entry of the file list in its order gets
// prefix + running number + extension in the same folder, with the chosen attributes.
RenameOutcome runRename(RenameWindow& window, FileSystem& fileSystem);

}  // namespace bastrel
