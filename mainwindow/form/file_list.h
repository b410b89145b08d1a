#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "call_waiter.h"
#include "control_views.h"
#include "file_pattern.h"
#include "files_read.h"
#include "folder_source.h"
#include "notification.h"

namespace bastrel::form {

// File1: the files of its folder that match its pattern, in natural order. Every write of the
// folder, the pattern or the show-hidden switch reads the folder again at once, so the list is
// complete when the write returns; the folder is read on a worker thread, with the window alive
// however long it takes. A folder that cannot be read lists nothing, and so does a read that
// the user gives up. It starts on the working folder without hidden files; its first list is
// read when its pattern is first written.
class FileList : public RowSource {
public:
    FileList(std::shared_ptr<FolderSource> source, CallWaiter& waiter,
             const std::filesystem::path& workingFolder);

    const std::filesystem::path& path() const { return path_; }
    // Raises pathChanged after the new list is read, the same folder or not.
    void setPath(const std::filesystem::path& folder);

    // UTF-8.
    const std::string& pattern() const { return patternText_; }
    // Raises patternChanged after the new list is read, the same text or not.
    void setPattern(std::string pattern);
    // As setPattern(), for a write that follows a write of the path at once: when the list was
    // just read for this folder with this very pattern, that read stands for this one (the
    // views are told the rows again and patternChanged is raised all the same). A read that
    // was given up stands for nothing.
    void setPatternAfterPath(std::string pattern);

    bool showHidden() const { return showHidden_; }
    // Raises nothing.
    void setShowHidden(bool show);

    // Reads the folder again; raises nothing.
    void refresh();

    // Files that the folder list read along with its folder. The next write of the path, the
    // pattern or the switch takes them instead of reading, when they are of the folder with
    // the pattern and switch that the write comes to; any write forgets them.
    void offerRead(std::optional<FilesRead> read) { offered_ = std::move(read); }

    std::int64_t count() const { return static_cast<std::int64_t>(names_.size()); }
    // The exact name at the position; empty outside the list.
    std::string entry(std::int64_t position) const;

    void attach(ListView* view);

    std::size_t rowCount() const override { return names_.size(); }
    std::string rowText(std::size_t row) const override;

    Notification pathChanged;
    Notification patternChanged;

private:
    // What the list was last read for.
    struct ReadFor {
        std::filesystem::path path;
        std::string pattern;
        bool showHidden = false;

        bool operator==(const ReadFor&) const = default;
    };

    void reread();

    std::shared_ptr<FolderSource> source_;
    CallWaiter& waiter_;
    std::filesystem::path path_;
    std::string patternText_ = "*.*";
    FilePattern pattern_{"*.*"};
    bool showHidden_ = false;
    std::vector<std::string> names_;
    std::optional<ReadFor> readFor_;  // nothing when the last read was given up
    std::optional<FilesRead> offered_;
    ListView* view_ = nullptr;
};

}  // namespace bastrel::form
