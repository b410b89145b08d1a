#pragma once

#include <QAbstractListModel>
#include <QComboBox>
#include <QIcon>
#include <QListView>
#include <QStyledItemDelegate>

#include "mainwindow/form/drive_list.h"
#include "mainwindow/form/file_list.h"
#include "mainwindow/form/folder_list.h"

namespace bastrel {

// The rows of a form list control as a Qt model; rows are asked for only when drawn.
class RowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { DepthRole = Qt::UserRole + 1 };

    explicit RowsModel(QObject* parent, QIcon openIcon = {}, QIcon closedIcon = {});

    // The rows changed: all of them are asked for anew.
    void reset(const form::RowSource& rows);

    // As many rows as the views were last told of: a model may change its count only with a
    // signal.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Asked for every row whenever a list view lays its rows out: without the general checks
    // of QAbstractListModel, which ask the row and the column count each time.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const form::RowSource* rows_ = nullptr;
    int shownRows_ = 0;
    QIcon openIcon_;
    QIcon closedIcon_;
};

// Rows of a classic list's height in the dialog font, for File1 and the drop-down lists.
class ListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Drive1: a drop-down list that shows the drives there are when it opens.
class DriveListView : public QComboBox, public form::ListView {
    Q_OBJECT
public:
    DriveListView(form::DriveList& list, QWidget* parent);
    void showRows(const form::RowSource& rows) override;
    void showCurrent(std::size_t row) override;
    void showPopup() override;

private:
    form::DriveList& list_;
    RowsModel* model_;
};

// Dir1: the folder chain, indented, then the subfolders; a double click or Enter opens one.
// A name longer than the list is wide is cut at the list's edge: there is no horizontal
// scroll bar.
class FolderListView : public QListView, public form::ListView {
    Q_OBJECT
public:
    FolderListView(form::FolderList& list, QWidget* parent);
    void showRows(const form::RowSource& rows) override;
    void showCurrent(std::size_t row) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    form::FolderList& list_;
    RowsModel* model_;
};

// File1: one file name a line, one selectable at a time, in rows of a classic list's height.
class FileListView : public QListView, public form::ListView {
    Q_OBJECT
public:
    FileListView(form::FileList& list, QWidget* parent);
    void showRows(const form::RowSource& rows) override;
    void showCurrent(std::size_t row) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RowsModel* model_;
};

}  // namespace bastrel
