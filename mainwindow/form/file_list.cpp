#include "mainwindow/form/file_list.h"

#include <stdexcept>
#include <utility>

#include "mainwindow/form/blocking_call.h"
#include "selection/folder_paths.h"
#include "selection/path_text.h"

namespace bastrel::form {

FileList::FileList(std::shared_ptr<FolderSource> source, CallWaiter& waiter,
                   const std::filesystem::path& workingFolder, FolderReads* reads)
    : source_(std::move(source)),
      waiter_(waiter),
      path_(normalFolderPath(workingFolder)),
      reads_(reads != nullptr ? *reads : ownReads_) {}

void FileList::setPath(const std::filesystem::path& folder) {
    path_ = normalFolderPath(folder);
    reread();
    pathChanged.raise();
}

void FileList::setPattern(std::string pattern) {
    pattern_ = FilePattern(pattern);
    patternText_ = std::move(pattern);
    reread();
    patternChanged.raise();
}

void FileList::setShowHidden(bool show) {
    showHidden_ = show;
    reread();
}

void FileList::refresh() {
    reread();
}

std::string FileList::entry(std::int64_t position) const {
    if (position < 0 || position >= count()) {
        return {};
    }
    return std::string(names_[static_cast<std::size_t>(position)]);
}

void FileList::attach(ListView* view) {
    view_ = view;
    if (view_ != nullptr) {
        view_->showRows(*this);
    }
}

std::string FileList::rowText(std::size_t row) const {
    if (row >= names_.size()) {
        throw std::out_of_range("no such row in the file list");
    }
    return shownName(names_[row]);
}

// A read that is given up is left behind on its worker; the list then shows nothing rather
// than the names of the folder it showed before. What the list shows of a read of this chain
// stands for the read, and so do the names of a read that Dir1 made of the same files.
void FileList::reread() {
    const FilesOf files{path_, wanted()};
    if (!reads_.fileListShowsRead(files)) {
        std::optional<FilesOf> shown = files;
        if (std::optional<NameList> taken = reads_.take(files)) {
            names_ = std::move(*taken);
        } else {
            auto waited =
                callAndWait(waiter_, [source = source_, folder = path_, pattern = pattern_,
                                      showHidden = showHidden_](CallProgress& progress) {
                    if (!source->answers(folder)) {
                        return NameList{};
                    }
                    progress.markAnswered();
                    return source->readMatchingFiles(folder, pattern, showHidden);
                });
            names_ = waited.result ? std::move(*waited.result) : NameList{};
            if (!waited.result) {
                shown.reset();
            }
        }
        reads_.fileListShows(std::move(shown));
    }
    if (view_ != nullptr) {
        view_->showRows(*this);
    }
}

}  // namespace bastrel::form
