#pragma once

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/form/call_waiter.h"
#include "mainwindow/form/control_views.h"
#include "mainwindow/form/folder_reads.h"
#include "mainwindow/form/notification.h"
#include "rename/file_system.h"
#include "selection/folder_source.h"

namespace bastrel::form {

// Dir1: the folders from the drive's root down to the open folder, then the open folder's
// subfolders. It starts on the working folder. Folders are read on a worker thread while the
// window stays alive: a folder that answers is waited for however long it takes, and the
// user may give the wait up (Escape).
class FolderList : public RowSource {
public:
    // A read of a folder that reads the file list's files too offers them to the reads'
    // memo; with filesAtStart, the first read of the working folder does, in the chain that
    // is open then.
    FolderList(std::shared_ptr<FolderSource> source, CallWaiter& waiter,
               const std::filesystem::path& workingFolder, FolderReads* reads = nullptr,
               std::optional<FilesWanted> filesAtStart = std::nullopt);

    // The open folder: absolute, normal, without a trailing separator but at a root.
    const std::filesystem::path& path() const { return chosen_.path; }
    // The open folder with which folder its path named when the list read it.
    const ChosenFolder& chosen() const { return chosen_; }

    // Opens the folder; raises changed when it differs from the open one. Throws
    // deviceUnavailableError() and keeps the open folder when the folder cannot be read; a
    // wait that the user gives up keeps the open folder and throws nothing.
    void setPath(const std::filesystem::path& folder);
    // Opens the drive's current folder: the folder last open on it, at first the working
    // folder on its own drive and the root on the others (or the nearest folder above the
    // remembered one that is still there). Throws as setPath() does, and also when the drive
    // does not answer within driveAnswerLimit or the user gives the wait up.
    void openDrive(const std::filesystem::path& drive);

    // A double click or Enter on a row opens its folder; an error goes to openFailed.
    void userOpened(std::size_t row);
    std::function<void(std::exception_ptr)> openFailed;

    void attach(ListView* view);

    std::size_t rowCount() const override { return rows_.size(); }
    std::string rowText(std::size_t row) const override { return rows_.at(row).text; }
    int rowDepth(std::size_t row) const override { return rows_.at(row).depth; }
    bool rowOpen(std::size_t row) const override { return rows_.at(row).open; }

    Notification changed;

    // What the file list would read of a folder; when set, each read of a folder reads its
    // files too, in the same read of the folder, and a read that opens another folder offers
    // them while its changed is being raised.
    std::function<FilesWanted()> filesWanted;

    std::chrono::milliseconds driveAnswerLimit{std::chrono::seconds(3)};

private:
    struct Row {
        std::filesystem::path folder;
        std::string text;
        int depth = 0;
        bool open = false;
    };
    struct Answer {
        std::optional<FolderListing> listing;  // nothing: cannot be read
        WaitEnd end = WaitEnd::done;
        std::optional<FilesRead> files;  // when they were asked for and the folder was read
    };

    Answer read(const std::filesystem::path& folder, std::optional<std::chrono::milliseconds> limit,
                std::optional<FilesWanted> wanted) const;
    std::optional<FilesWanted> wantedFiles() const;
    // Shows the folder of the answer, with its files offered while changed is raised.
    void showAnswer(const std::filesystem::path& folder, Answer& answer);
    void showFolder(const std::filesystem::path& folder, const FolderListing& listing);

    std::shared_ptr<FolderSource> source_;
    CallWaiter& waiter_;
    std::vector<Row> rows_;
    std::size_t openRow_ = 0;
    ChosenFolder chosen_;
    std::map<std::filesystem::path, std::filesystem::path> lastFolderOfDrive_;
    ListView* view_ = nullptr;
    FolderReads ownReads_;
    FolderReads& reads_;
};

}  // namespace bastrel::form
