#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/linux/system_calls.h"
#include "rename/file_system.h"

namespace bastrel {

// Which folder the status describes: its device and inode.
inline FolderIdentity folderIdentityOf(const struct ::stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// The file system of a Linux machine: no-replace moves and Windows attributes mapped
// onto what each kind of file system can hold. A run's calls go through a descriptor of
// the folder and never follow a link at the end of a name; a write goes through a
// descriptor of the entry, checked to be the file that was read.
class LinuxFileSystem : public FileSystem {
public:
    LinuxFileSystem();
    explicit LinuxFileSystem(LinuxSystemCalls& calls);

    // Asks the kind of file system once; then one read per file of its attribute store.
    std::unique_ptr<HiddenAttributeCheck> hiddenCheckFor(
        const std::filesystem::path& folder) override;
    // The same through the descriptor of the folder: getxattrat() of each name.
    std::unique_ptr<HiddenAttributeCheck> hiddenCheckForOpen(const std::filesystem::path& folder,
                                                             int descriptor) override;
    std::unique_ptr<OpenFolder> openFolder(const ChosenFolder& folder,
                                           std::error_code& error) override;

private:
    LinuxSystemCalls& calls_;
    mode_t umask_;
};

}  // namespace bastrel
