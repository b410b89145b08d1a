#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "mainwindow/form/control_views.h"
#include "mainwindow/form/notification.h"
#include "selection/folder_source.h"

namespace bastrel::form {

// Drive1: a drop-down list of the machine's drives, shown by their mount points or roots.
// It starts on the drive of the working folder.
class DriveList : public RowSource {
public:
    DriveList(std::shared_ptr<FolderSource> source, const std::filesystem::path& workingFolder);

    const std::filesystem::path& drive() const { return drive_; }
    // Chooses the drive that holds the path (any path or drive); the root when none does.
    // Raises changed when the chosen drive changes, and only then.
    void setDrive(const std::filesystem::path& anyPath);

    // The user opens the list: it shows the drives there are now.
    void userOpensList();
    void userPicked(std::size_t row);

    void attach(ListView* view);

    std::size_t rowCount() const override { return shown_.size(); }
    std::string rowText(std::size_t row) const override;

    Notification changed;

private:
    void choose(std::filesystem::path drive);
    void showDrives(std::vector<std::filesystem::path> drives);

    std::shared_ptr<FolderSource> source_;
    std::vector<std::filesystem::path> shown_;
    std::filesystem::path drive_;
    ListView* view_ = nullptr;
};

}  // namespace bastrel::form
