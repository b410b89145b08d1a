#include "drive_list.h"

#include <QFile>
#include <QSignalBlocker>
#include <algorithm>

#include "folder_reader.h"
#include "natural_order.h"

namespace bastrel {

DriveList::DriveList(std::shared_ptr<DriveSource> source, QWidget* parent)
    : QComboBox(parent), source_(std::move(source)) {
    setEditable(false);
    std::vector<std::filesystem::path> drives = source_->drives();
    drive_ = driveHolding(std::filesystem::current_path(), drives);
    showDrives(std::move(drives));
    connect(this, &QComboBox::activated, this, &DriveList::pick);
}

void DriveList::setDrive(const std::filesystem::path& anyPath) {
    std::vector<std::filesystem::path> drives = source_->drives();
    std::filesystem::path chosen = driveHolding(anyPath, drives);
    showDrives(std::move(drives));
    choose(std::move(chosen));
}

void DriveList::showPopup() {
    showDrives(source_->drives());
    QComboBox::showPopup();
}

void DriveList::choose(std::filesystem::path drive) {
    const bool changed = drive.native() != drive_.native();
    drive_ = std::move(drive);
    if (changed) {
        showDrives(shown_);
        emit driveChanged();
    }
}

void DriveList::pick(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < shown_.size()) {
        choose(shown_[static_cast<std::size_t>(index)]);
    }
}

void DriveList::showDrives(std::vector<std::filesystem::path> drives) {
    for (std::filesystem::path& drive : drives) {
        drive = normalFolderPath(drive);
    }
    drives.push_back("/");
    drives.push_back(drive_);
    std::sort(drives.begin(), drives.end(), [](const auto& left, const auto& right) {
        return naturalLess(left.native(), right.native());
    });
    drives.erase(std::unique(drives.begin(), drives.end()), drives.end());

    const QSignalBlocker quiet(this);
    if (drives != shown_) {
        shown_ = std::move(drives);
        clear();
        for (const std::filesystem::path& drive : shown_) {
            addItem(QFile::decodeName(QByteArray::fromStdString(drive.native())));
        }
    }
    const auto chosen = std::find(shown_.begin(), shown_.end(), drive_);
    setCurrentIndex(static_cast<int>(chosen - shown_.begin()));
}

}  // namespace bastrel
