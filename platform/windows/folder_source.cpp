#include "platform/windows/folder_source.h"

#include <windows.h>

#include "platform/windows/folder_entries.h"

namespace bastrel {

void quietCriticalErrors() {
    ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

WindowsFolderSource::WindowsFolderSource(std::shared_ptr<DriveSource> drives)
    : drives_(std::move(drives)) {
    quietCriticalErrors();
}

std::vector<std::filesystem::path> WindowsFolderSource::drives() {
    return drives_->drives();
}

bool WindowsFolderSource::answers(const std::filesystem::path& folder) {
    return folderAnswers(folder);
}

std::optional<FolderListing> WindowsFolderSource::readFolder(const std::filesystem::path& folder) {
    return listSubfolders(folder);
}

NameList WindowsFolderSource::readMatchingFiles(const std::filesystem::path& folder,
                                                const FilePattern& pattern, bool showHidden) {
    return listMatchingFiles(folder, pattern, showHidden);
}

}  // namespace bastrel
