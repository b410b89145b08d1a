#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <filesystem>
#include <vector>

namespace bastrel {

// One row of the folder list: a folder of the chain down to the open folder, or one of the
// open folder's subfolders.
struct FolderRow {
    std::filesystem::path folder;  // full path, exact bytes
    QString text;
    int depth = 0;      // levels below the drive's root
    bool open = false;  // on the chain from the root to the open folder
};

class FolderListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        DepthRole = Qt::UserRole + 1,  // int
        OpenRole,                      // bool
    };

    FolderListModel(QIcon openIcon, QIcon closedIcon, QObject* parent = nullptr);

    void setRows(std::vector<FolderRow> rows);
    const FolderRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QIcon openIcon_;
    QIcon closedIcon_;
    std::vector<FolderRow> rows_;
};

}  // namespace bastrel
