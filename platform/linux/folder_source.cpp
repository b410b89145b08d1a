#include "platform/linux/folder_source.h"

#include <malloc.h>

#include <mutex>

#include "platform/linux/folder_probe.h"
#include "platform/linux/folder_reader.h"

namespace bastrel {

namespace {

// The file list of a large folder is megabytes, made on a worker thread and freed on the
// window's when the next one replaces it. Left to the heap of the thread that made it, the
// freed block would stay with the process after every re-read; blocks of a mebibyte and more
// get pages of their own instead, which go back to the system as soon as they are freed.
void largeBlocksInPagesOfTheirOwn() {
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 1024 * 1024); });
#endif
}

}  // namespace

LinuxFolderSource::LinuxFolderSource(std::shared_ptr<DriveSource> drives,
                                     std::shared_ptr<FileSystem> files)
    : drives_(std::move(drives)), files_(std::move(files)) {
    largeBlocksInPagesOfTheirOwn();
}

std::vector<std::filesystem::path> LinuxFolderSource::drives() {
    return drives_->drives();
}

bool LinuxFolderSource::answers(const std::filesystem::path& folder) {
    return folderAnswers(folder);
}

std::optional<FolderListing> LinuxFolderSource::readFolder(const std::filesystem::path& folder) {
    return listSubfolders(folder);
}

NameList LinuxFolderSource::readMatchingFiles(const std::filesystem::path& folder,
                                              const FilePattern& pattern, bool showHidden) {
    return listMatchingFiles(folder, pattern, showHidden, *files_);
}

FolderAndFiles LinuxFolderSource::readFolderAndFiles(const std::filesystem::path& folder,
                                                     const FilePattern& pattern, bool showHidden) {
    return listFolderAndFiles(folder, pattern, showHidden, *files_);
}

}  // namespace bastrel
