#include "linux_folder_source.h"

#include "folder_probe.h"
#include "folder_reader.h"

namespace bastrel {

LinuxFolderSource::LinuxFolderSource(std::shared_ptr<DriveSource> drives,
                                     std::shared_ptr<FileSystem> files)
    : drives_(std::move(drives)), files_(std::move(files)) {}

std::vector<std::filesystem::path> LinuxFolderSource::drives() {
    return drives_->drives();
}

bool LinuxFolderSource::answers(const std::filesystem::path& folder) {
    return folderAnswers(folder);
}

std::optional<FolderListing> LinuxFolderSource::readFolder(const std::filesystem::path& folder) {
    return listSubfolders(folder);
}

std::vector<std::string> LinuxFolderSource::readMatchingFiles(const std::filesystem::path& folder,
                                                              const FilePattern& pattern,
                                                              bool showHidden) {
    return listMatchingFiles(folder, pattern, showHidden, *files_);
}

}  // namespace bastrel
