#pragma once

#include <memory>

#include "platform/linux/drive_source.h"
#include "rename/file_system.h"
#include "selection/folder_source.h"

namespace bastrel {

// The drives and folders of a Linux machine: mounted storage from the mount table, folders
// read with readdir, the hidden attribute from the file system's own store.
class LinuxFolderSource : public FolderSource {
public:
    LinuxFolderSource(std::shared_ptr<DriveSource> drives, std::shared_ptr<FileSystem> files);

    std::vector<std::filesystem::path> drives() override;
    bool answers(const std::filesystem::path& folder) override;
    std::optional<FolderListing> readFolder(const std::filesystem::path& folder) override;
    NameList readMatchingFiles(const std::filesystem::path& folder, const FilePattern& pattern,
                               bool showHidden) override;
    FolderAndFiles readFolderAndFiles(const std::filesystem::path& folder,
                                      const FilePattern& pattern, bool showHidden) override;

private:
    std::shared_ptr<DriveSource> drives_;
    std::shared_ptr<FileSystem> files_;
};

}  // namespace bastrel
