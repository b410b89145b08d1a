#pragma once

#include "file_system.h"

namespace bastrel {

// The file system of a Windows machine through the W calls, every path in the \\?\ form.
// A run holds the chosen folder open, so that nobody renames or deletes it meanwhile, and
// checks before each file that the path still names that folder. Attributes are read with
// GetFileAttributesW and set with SetFileAttributesW, which act on a link itself; a link
// (a reparse point) is renamed as itself and given no attributes.
class WindowsFileSystem : public FileSystem {
public:
    std::unique_ptr<HiddenAttributeCheck> hiddenCheckFor(
        const std::filesystem::path& folder) override;
    std::unique_ptr<OpenFolder> openFolder(const ChosenFolder& folder,
                                           std::error_code& error) override;
};

}  // namespace bastrel
