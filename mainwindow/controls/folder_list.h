#pragma once

#include <QListView>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drive_source.h"
#include "file_system.h"
#include "folder_reader.h"
#include "runtime_error.h"

namespace bastrel {

class FolderListModel;

inline constexpr int deviceUnavailableErrorNumber = 68;

// The error of a folder or drive that cannot be read.
inline RuntimeError deviceUnavailableError() {
    return RuntimeError(deviceUnavailableErrorNumber, "Устройство недоступно");
}

// Dir1: the folders from the drive's root down to the open folder, then the subfolders of
// the open folder. A double-click or Enter on a folder opens it. It starts on the working
// folder.
class FolderList : public QListView {
    Q_OBJECT
public:
    // The subfolders of a folder and its identity; nothing when the folder cannot be read.
    using SubfolderReader =
        std::function<std::optional<FolderListing>(const std::filesystem::path&)>;

    explicit FolderList(std::shared_ptr<DriveSource> drives, QWidget* parent = nullptr);
    ~FolderList() override;

    // The open folder: absolute, normalised, without a trailing slash ("/" keeps its own).
    std::filesystem::path path() const { return path_; }
    // Which folder the path named when the list opened it; all zero before a successful read.
    FolderIdentity identity() const { return identity_; }
    // Opens the folder and emits folderChanged() when it differs from the open one. Throws
    // deviceUnavailableError() and keeps the open folder when the folder cannot be read or
    // does not answer in time.
    void setPath(const std::filesystem::path& folder);
    // Opens the drive's current folder: the folder last open on it, at first the working
    // folder on its own drive and the root on the others. Throws as setPath() does.
    void openDrive(const std::filesystem::path& drive);

    // How folders are read (listSubfolders by default), on a worker thread.
    void setSubfolderReader(SubfolderReader reader);
    // How long a folder may take to answer (three seconds by default); the window goes on
    // painting meanwhile.
    void setReadTimeout(std::chrono::milliseconds timeout);

signals:
    // The open folder changed, by a write or by the user; emitted inside the change.
    void folderChanged();
    // A folder the user chose could not be opened; the open folder stays.
    void userOpenFailed(std::exception_ptr error);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Answer {
        std::optional<FolderListing> listing;
        bool timedOut = false;
    };

    Answer read(const std::filesystem::path& folder) const;
    void showFolder(const std::filesystem::path& folder, const FolderListing& listing);
    void openByUser(const QModelIndex& index);

    std::shared_ptr<DriveSource> drives_;
    FolderListModel* model_;
    SubfolderReader reader_;
    std::chrono::milliseconds timeout_{std::chrono::seconds(3)};
    std::filesystem::path path_;
    FolderIdentity identity_;
    std::map<std::string, std::filesystem::path> lastFolderOfDrive_;  // by mount point
};

}  // namespace bastrel
