#pragma once

#include <QComboBox>
#include <filesystem>
#include <memory>
#include <vector>

#include "drive_source.h"

namespace bastrel {

// Drive1: a drop-down list of the machine's drives, each shown by its mount point. It
// starts on the drive of the working folder.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(std::shared_ptr<DriveSource> source, QWidget* parent = nullptr);

    // The mount point of the chosen drive.
    std::filesystem::path drive() const { return drive_; }
    // Chooses the drive that holds the path (any path or mount point); "/" when no drive
    // holds it. Emits driveChanged() when the chosen drive changes.
    void setDrive(const std::filesystem::path& anyPath);

    // Opens the list with the drives mounted now.
    void showPopup() override;

signals:
    // The chosen drive changed, by a write or by the user's pick; emitted inside the change.
    void driveChanged();

private:
    void choose(std::filesystem::path drive);
    void pick(int index);
    // Lists the drives (with "/" and the chosen drive always among them) and marks the chosen.
    void showDrives(std::vector<std::filesystem::path> drives);

    std::shared_ptr<DriveSource> source_;
    std::vector<std::filesystem::path> shown_;
    std::filesystem::path drive_;
};

}  // namespace bastrel
