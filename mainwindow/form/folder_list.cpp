#include "mainwindow/form/folder_list.h"

#include "mainwindow/form/blocking_call.h"
#include "mainwindow/form/device_unavailable.h"
#include "selection/folder_paths.h"
#include "selection/path_text.h"

namespace bastrel::form {

FolderList::FolderList(std::shared_ptr<FolderSource> source, CallWaiter& waiter,
                       const std::filesystem::path& workingFolder, FolderReads* reads,
                       std::optional<FilesWanted> filesAtStart)
    : source_(std::move(source)), waiter_(waiter), reads_(reads != nullptr ? *reads : ownReads_) {
    const std::filesystem::path working = normalFolderPath(workingFolder);
    // A working folder that cannot be read is still the open folder, without subfolders.
    Answer answer = read(working, driveAnswerLimit, std::move(filesAtStart));
    showFolder(working, answer.listing.value_or(FolderListing{}));
    if (answer.files) {
        reads_.offer(std::move(*answer.files));
    }
}

void FolderList::setPath(const std::filesystem::path& folder) {
    const std::filesystem::path target = normalFolderPath(folder);
    Answer answer = read(target, std::nullopt, wantedFiles());
    if (answer.end == WaitEnd::givenUp) {
        return;
    }
    if (!answer.listing) {
        throw deviceUnavailableError();
    }
    showAnswer(target, answer);
}

void FolderList::showAnswer(const std::filesystem::path& folder, Answer& answer) {
    const FolderReads::Chain chain(reads_);
    if (answer.files) {
        reads_.offer(std::move(*answer.files));
    }
    showFolder(folder, *answer.listing);
}

std::optional<FilesWanted> FolderList::wantedFiles() const {
    if (!filesWanted) {
        return std::nullopt;
    }
    return filesWanted();
}

void FolderList::openDrive(const std::filesystem::path& drive) {
    const std::filesystem::path root = normalFolderPath(drive);
    const auto remembered = lastFolderOfDrive_.find(root);
    std::filesystem::path folder =
        remembered == lastFolderOfDrive_.end() ? root : remembered->second;
    while (true) {
        Answer answer = read(folder, driveAnswerLimit, wantedFiles());
        if (answer.listing) {
            showAnswer(folder, answer);
            return;
        }
        if (answer.end != WaitEnd::done || folder == root || folder.parent_path() == folder) {
            throw deviceUnavailableError();
        }
        folder = folder.parent_path();
    }
}

void FolderList::userOpened(std::size_t row) {
    if (row >= rows_.size()) {
        return;
    }
    try {
        setPath(rows_[row].folder);
    } catch (...) {
        if (openFailed) {
            openFailed(std::current_exception());
        }
    }
}

void FolderList::attach(ListView* view) {
    view_ = view;
    if (view_ != nullptr) {
        view_->showRows(*this);
        view_->showCurrent(openRow_);
    }
}

// The limit counts until the folder answers at all; a read given up is left behind.
FolderList::Answer FolderList::read(const std::filesystem::path& folder,
                                    std::optional<std::chrono::milliseconds> limit,
                                    std::optional<FilesWanted> wanted) const {
    try {
        std::optional<FilePattern> pattern;
        if (wanted) {
            pattern.emplace(wanted->pattern);
        }
        auto waited = callAndWait(
            waiter_,
            [source = source_, folder, pattern = std::move(pattern),
             showHidden = wanted && wanted->showHidden](CallProgress& progress) -> FolderAndFiles {
                if (!source->answers(folder)) {
                    return {};
                }
                progress.markAnswered();
                if (pattern) {
                    return source->readFolderAndFiles(folder, *pattern, showHidden);
                }
                return FolderAndFiles{source->readFolder(folder), {}};
            },
            limit);
        if (!waited.result || !waited.result->listing) {
            return {std::nullopt, waited.end, std::nullopt};
        }
        Answer answer{std::move(waited.result->listing), WaitEnd::done, std::nullopt};
        if (wanted) {
            answer.files = FilesRead{{folder, std::move(*wanted)}, std::move(waited.result->files)};
        }
        return answer;
    } catch (...) {
        return {};
    }
}

void FolderList::showFolder(const std::filesystem::path& folder, const FolderListing& listing) {
    const std::filesystem::path drive = driveHolding(folder, source_->drives());
    std::vector<Row> rows;
    rows.push_back({drive, shownPath(drive), 0, true});
    std::filesystem::path chain = drive;
    for (const std::filesystem::path& step : folder.lexically_relative(drive)) {
        if (step == "." || step.empty()) {
            continue;
        }
        chain /= step;
        rows.push_back({chain, shownPath(step), static_cast<int>(rows.size()), true});
    }
    openRow_ = rows.size() - 1;
    const int subfolderDepth = static_cast<int>(rows.size());
    for (const std::string& name : listing.subfolders) {
        rows.push_back({folder / pathFromName(name), shownName(name), subfolderDepth, false});
    }
    rows_ = std::move(rows);
    if (view_ != nullptr) {
        view_->showRows(*this);
        view_->showCurrent(openRow_);
    }

    const bool changed = folder != chosen_.path;
    chosen_ = {folder, listing.identity};
    lastFolderOfDrive_[drive] = folder;
    if (changed) {
        this->changed.raise();
    }
}

}  // namespace bastrel::form
