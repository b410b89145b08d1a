#include "file_list_model.h"

#include <QFile>

namespace bastrel {

void FileListModel::setNames(std::vector<std::string> names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    return QFile::decodeName(
        QByteArray::fromStdString(names_[static_cast<std::size_t>(index.row())]));
}

}  // namespace bastrel
