#pragma once

#include <memory>

#include "platform/windows/drive_source.h"
#include "selection/folder_source.h"

namespace bastrel {

// The drives and folders of a Windows machine: drives from the system's drive strings,
// folders read with FindFirstFileExW, the hidden attribute from the listing. Making one
// turns off the system's own boxes for a drive without a medium, for the whole process: such
// a drive then fails as a drive that cannot be read, which the drive list reports itself.
class WindowsFolderSource : public FolderSource {
public:
    explicit WindowsFolderSource(std::shared_ptr<DriveSource> drives);

    std::vector<std::filesystem::path> drives() override;
    bool answers(const std::filesystem::path& folder) override;
    std::optional<FolderListing> readFolder(const std::filesystem::path& folder) override;
    NameList readMatchingFiles(const std::filesystem::path& folder, const FilePattern& pattern,
                               bool showHidden) override;

private:
    std::shared_ptr<DriveSource> drives_;
};

// Turns the system's boxes for critical errors and files that cannot be opened off for the
// process ("There is no disk in the drive"): the call that met the error fails instead.
void quietCriticalErrors();

}  // namespace bastrel
