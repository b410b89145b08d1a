#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/form/call_waiter.h"
#include "mainwindow/form/control_views.h"
#include "mainwindow/form/folder_reads.h"
#include "mainwindow/form/notification.h"
#include "selection/file_pattern.h"
#include "selection/folder_source.h"

namespace bastrel::form {

// File1: the files of its folder that match its pattern, in natural order. Every write of the
// folder, the pattern or the show-hidden switch reads the folder again at once, so the list is
// complete when the write returns; the folder is read on a worker thread, with the window alive
// however long it takes. Within one chain of handlers the reads' memo is asked first (see
// FolderReads). A folder that cannot be read lists nothing, and so does a read that the user
// gives up. It starts on the working folder without hidden files; its first list is read when
// its pattern is first written.
class FileList : public RowSource {
public:
    FileList(std::shared_ptr<FolderSource> source, CallWaiter& waiter,
             const std::filesystem::path& workingFolder, FolderReads* reads = nullptr);

    const std::filesystem::path& path() const { return path_; }
    // Raises pathChanged after the new list is read, the same folder or not.
    void setPath(const std::filesystem::path& folder);

    // UTF-8.
    const std::string& pattern() const { return patternText_; }
    // Raises patternChanged after the new list is read, the same text or not.
    void setPattern(std::string pattern);

    bool showHidden() const { return showHidden_; }
    // Raises nothing.
    void setShowHidden(bool show);

    // Reads the folder again; raises nothing.
    void refresh();

    // The files that the list would read now.
    FilesWanted wanted() const { return {patternText_, showHidden_}; }

    std::int64_t count() const { return static_cast<std::int64_t>(names_.size()); }
    // The exact name at the position; empty outside the list.
    std::string entry(std::int64_t position) const;

    void attach(ListView* view);

    std::size_t rowCount() const override { return names_.size(); }
    std::string rowText(std::size_t row) const override;

    Notification pathChanged;
    Notification patternChanged;

private:
    void reread();

    std::shared_ptr<FolderSource> source_;
    CallWaiter& waiter_;
    std::filesystem::path path_;
    std::string patternText_ = "*.*";
    FilePattern pattern_{"*.*"};
    bool showHidden_ = false;
    NameList names_;
    ListView* view_ = nullptr;
    FolderReads ownReads_;
    FolderReads& reads_;
};

}  // namespace bastrel::form
