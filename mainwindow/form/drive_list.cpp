#include "mainwindow/form/drive_list.h"

#include <algorithm>

#include "selection/folder_paths.h"
#include "selection/natural_order.h"
#include "selection/path_text.h"

namespace bastrel::form {

DriveList::DriveList(std::shared_ptr<FolderSource> source,
                     const std::filesystem::path& workingFolder)
    : source_(std::move(source)) {
    std::vector<std::filesystem::path> drives = source_->drives();
    drive_ = driveHolding(workingFolder, drives);
    showDrives(std::move(drives));
}

void DriveList::setDrive(const std::filesystem::path& anyPath) {
    std::vector<std::filesystem::path> drives = source_->drives();
    std::filesystem::path chosen = driveHolding(anyPath, drives);
    showDrives(std::move(drives));
    choose(std::move(chosen));
}

void DriveList::userOpensList() {
    showDrives(source_->drives());
}

void DriveList::userPicked(std::size_t row) {
    if (row < shown_.size()) {
        choose(shown_[row]);
    }
}

// A view is told the rows it attaches to, then the chosen one.
void DriveList::attach(ListView* view) {
    view_ = view;
    if (view_ != nullptr) {
        view_->showRows(*this);
    }
    showDrives(shown_);
}

std::string DriveList::rowText(std::size_t row) const {
    return shownDrive(shown_.at(row));
}

void DriveList::choose(std::filesystem::path drive) {
    const bool changed = drive != drive_;
    drive_ = std::move(drive);
    if (changed) {
        showDrives(shown_);
        this->changed.raise();
    }
}

// Lists the drives (with the root and the chosen drive always among them) and marks the
// chosen one.
void DriveList::showDrives(std::vector<std::filesystem::path> drives) {
    for (std::filesystem::path& drive : drives) {
        drive = normalFolderPath(drive);
    }
    drives.push_back(rootOf(drive_));
    drives.push_back(drive_);
    std::sort(drives.begin(), drives.end(), [](const auto& left, const auto& right) {
        return naturalLess(nameBytes(left), nameBytes(right));
    });
    drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
    const bool rowsChanged = drives != shown_;
    shown_ = std::move(drives);
    if (view_ != nullptr) {
        if (rowsChanged) {
            view_->showRows(*this);
        }
        const auto chosen = std::find(shown_.begin(), shown_.end(), drive_);
        view_->showCurrent(static_cast<std::size_t>(chosen - shown_.begin()));
    }
}

}  // namespace bastrel::form
