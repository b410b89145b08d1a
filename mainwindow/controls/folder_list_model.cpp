#include "folder_list_model.h"

namespace bastrel {

FolderListModel::FolderListModel(QIcon openIcon, QIcon closedIcon, QObject* parent)
    : QAbstractListModel(parent),
      openIcon_(std::move(openIcon)),
      closedIcon_(std::move(closedIcon)) {}

void FolderListModel::setRows(std::vector<FolderRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int FolderListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const FolderRow& shown = row(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return shown.text;
        case Qt::DecorationRole:
            return shown.open ? openIcon_ : closedIcon_;
        case DepthRole:
            return shown.depth;
        case OpenRole:
            return shown.open;
        default:
            return {};
    }
}

}  // namespace bastrel
