#pragma once

#include "rename/file_system.h"

namespace bastrel {

// The file system of a Windows machine. A run holds the chosen folder open, so that nobody
// renames or deletes it meanwhile, checks before each file that the path still names that
// folder, and reaches every entry by its name relative to the folder's handle: the entry is
// opened once (a link as itself, never a folder), its attributes are read and set through
// its own handle and it is renamed through that handle, within the held folder and without
// replacing. A link (a reparse point) is renamed as itself and given no attributes.
class WindowsFileSystem : public FileSystem {
public:
    std::unique_ptr<HiddenAttributeCheck> hiddenCheckFor(
        const std::filesystem::path& folder) override;
    std::unique_ptr<OpenFolder> openFolder(const ChosenFolder& folder,
                                           std::error_code& error) override;
};

}  // namespace bastrel
