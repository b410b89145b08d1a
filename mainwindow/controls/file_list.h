#pragma once

#include <QListView>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "file_pattern.h"
#include "file_system.h"

namespace bastrel {

class FileListModel;

// File1: the files of its folder that match its pattern, in natural order. Every write of
// the folder, the pattern or the show-hidden switch reads the folder again at once, so the
// list is complete when the write returns. It starts on the working folder with the
// pattern "*.*" and without hidden files. A folder that cannot be read lists nothing.
class FileList : public QListView {
    Q_OBJECT
public:
    // The file system tells which files carry the hidden attribute.
    explicit FileList(std::shared_ptr<FileSystem> fileSystem, QWidget* parent = nullptr);
    ~FileList() override;

    // Absolute, normalised, without a trailing slash ("/" keeps its own).
    std::filesystem::path path() const { return path_; }
    // Emits folderChanged() after the new list is read, when the folder differs.
    void setPath(const std::filesystem::path& folder);

    QString pattern() const { return patternText_; }
    // Emits patternChanged() after the new list is read, when the text differs.
    void setPattern(const QString& pattern);

    bool showHidden() const { return showHidden_; }
    // Emits nothing.
    void setShowHidden(bool show);

    // Reads the folder again; emits nothing.
    void refresh();

    std::int64_t count() const;
    // The exact native name at the position; an empty path outside the list.
    std::filesystem::path entry(std::int64_t position) const;

signals:
    void folderChanged();
    void patternChanged();

private:
    void reread();

    std::shared_ptr<FileSystem> fileSystem_;
    FileListModel* model_;
    std::filesystem::path path_;
    QString patternText_;
    FilePattern pattern_;
    bool showHidden_ = false;
};

}  // namespace bastrel
