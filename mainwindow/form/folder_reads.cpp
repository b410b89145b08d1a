#include "mainwindow/form/folder_reads.h"

#include <algorithm>

namespace bastrel::form {

FolderReads::Chain::~Chain() {
    if (--reads_.chains_ == 0) {
        reads_.offered_.clear();
        reads_.shown_.reset();
    }
}

void FolderReads::offer(FilesRead read) {
    if (open()) {
        offered_.push_back(std::move(read));
    }
}

std::optional<NameList> FolderReads::take(const FilesOf& files) {
    const auto found = std::find_if(offered_.begin(), offered_.end(),
                                    [&](const FilesRead& read) { return read.of == files; });
    if (found == offered_.end()) {
        return std::nullopt;
    }
    NameList names = std::move(found->names);
    offered_.erase(found);
    return names;
}

void FolderReads::fileListShows(std::optional<FilesOf> files) {
    if (open()) {
        shown_ = std::move(files);
    }
}

bool FolderReads::fileListShowsRead(const FilesOf& files) const {
    return shown_ == files;
}

}  // namespace bastrel::form
