#include "file_list.h"

#include "file_list_model.h"
#include "folder_reader.h"

namespace bastrel {

namespace {

const QString startingPattern = QStringLiteral("*.*");

FilePattern compiled(const QString& pattern) {
    return FilePattern(pattern.toUtf8().toStdString());
}

}  // namespace

FileList::FileList(std::shared_ptr<FileSystem> fileSystem, QWidget* parent)
    : QListView(parent),
      fileSystem_(std::move(fileSystem)),
      model_(new FileListModel(this)),
      path_(normalFolderPath(std::filesystem::current_path())),
      patternText_(startingPattern),
      pattern_(compiled(startingPattern)) {
    setModel(model_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    reread();
}

FileList::~FileList() = default;

void FileList::setPath(const std::filesystem::path& folder) {
    std::filesystem::path normal = normalFolderPath(folder);
    const bool changed = normal.native() != path_.native();
    path_ = std::move(normal);
    reread();
    if (changed) {
        emit folderChanged();
    }
}

void FileList::setPattern(const QString& pattern) {
    const bool changed = pattern != patternText_;
    patternText_ = pattern;
    pattern_ = compiled(pattern);
    reread();
    if (changed) {
        emit patternChanged();
    }
}

void FileList::setShowHidden(bool show) {
    showHidden_ = show;
    reread();
}

void FileList::refresh() {
    reread();
}

std::int64_t FileList::count() const {
    return static_cast<std::int64_t>(model_->names().size());
}

std::filesystem::path FileList::entry(std::int64_t position) const {
    if (position < 0 || position >= count()) {
        return {};
    }
    return model_->names()[static_cast<std::size_t>(position)];
}

void FileList::reread() {
    model_->setNames(listMatchingFiles(path_, pattern_, showHidden_, *fileSystem_));
}

}  // namespace bastrel
