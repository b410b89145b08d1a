#include "mainwindow/qt/views/list_views.h"

#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>

#include "mainwindow/form/accessible_texts.h"
#include "resources/bastrel_resources.h"
#include "toolkit/qt/dialog_font.h"

namespace bastrel {

namespace {

constexpr int indentPerLevel = 8;

// Indents each row by its depth below the drive's root.
class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(indentOf(index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indentOf(index), 0);
    }

    static int indentOf(const QModelIndex& index) {
        return index.data(RowsModel::DepthRole).toInt() * indentPerLevel;
    }
};

void configureList(QListView& view) {
    view.setUniformItemSizes(true);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// While the list has the focus, the dotted rectangle of a classic list around its current
// row, or where the first row stands when there is none.
void paintFocusCue(QListView& view, int indent) {
    if (!view.hasFocus()) {
        return;
    }
    const QModelIndex current = view.currentIndex();
    QRect row;
    bool selected = false;
    if (current.isValid()) {
        row = view.visualRect(current).adjusted(indent, 0, 0, 0);
        selected = view.selectionModel()->isSelected(current);
    } else {
        row = QRect(0, 0, view.viewport()->width(), listRowHeight(view.font()));
    }
    QPainter painter(view.viewport());
    QPen dots(view.palette().color(selected ? QPalette::HighlightedText : QPalette::Text), 1,
              Qt::CustomDashLine);
    dots.setDashPattern({1, 1});
    dots.setCosmetic(true);
    painter.setPen(dots);
    painter.drawRect(row.adjusted(0, 0, -1, -1));
}

}  // namespace

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), listRowHeight(option.font)};
}

RowsModel::RowsModel(QObject* parent, QIcon openIcon, QIcon closedIcon)
    : QAbstractListModel(parent),
      openIcon_(std::move(openIcon)),
      closedIcon_(std::move(closedIcon)) {}

void RowsModel::reset(const form::RowSource& rows) {
    beginResetModel();
    rows_ = &rows;
    shownRows_ = static_cast<int>(rows.rowCount());
    endResetModel();
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

QModelIndex RowsModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || row >= shownRows_ || column != 0 || parent.isValid()) {
        return {};
    }
    return createIndex(row, column);
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || rows_ == nullptr ||
        static_cast<std::size_t>(index.row()) >= rows_->rowCount()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole: {
            const std::string text = rows_->rowText(row);
            return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
        case Qt::DecorationRole:
            if (openIcon_.isNull()) {
                return {};
            }
            return rows_->rowOpen(row) ? openIcon_ : closedIcon_;
        case DepthRole:
            return rows_->rowDepth(row);
        case Qt::AccessibleDescriptionRole: {
            // The folder list's rows: their level and whether the folder is open.
            if (openIcon_.isNull()) {
                return {};
            }
            const std::string text =
                form::folderRowDescription(rows_->rowDepth(row), rows_->rowOpen(row));
            return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
        default:
            return {};
    }
}

DriveListView::DriveListView(form::DriveList& list, QWidget* parent)
    : QComboBox(parent), list_(list), model_(new RowsModel(this)) {
    setEditable(false);
    setModel(model_);
    setItemDelegate(new ListRowDelegate(this));
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) {
            list_.userPicked(static_cast<std::size_t>(index));
        }
    });
    list_.attach(this);
}

void DriveListView::showRows(const form::RowSource& rows) {
    const QSignalBlocker quiet(this);
    model_->reset(rows);
}

void DriveListView::showCurrent(std::size_t row) {
    const QSignalBlocker quiet(this);
    setCurrentIndex(static_cast<int>(row));
}

void DriveListView::showPopup() {
    list_.userOpensList();
    QComboBox::showPopup();
}

FolderListView::FolderListView(form::FolderList& list, QWidget* parent)
    : QListView(parent),
      list_(list),
      model_(new RowsModel(this, openFolderIcon(), closedFolderIcon())) {
    setModel(model_);
    // The pictures' own size, whatever the style's small icons: at a device pixel ratio of 1,
    // 1.5 or 2 the icon then holds a picture drawn for it, pixel for pixel.
    setIconSize(openFolderPicture().size());
    setItemDelegate(new IndentingDelegate(this));
    configureList(*this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            list_.userOpened(static_cast<std::size_t>(index.row()));
        }
    });
    list_.attach(this);
}

void FolderListView::showRows(const form::RowSource& rows) {
    model_->reset(rows);
}

void FolderListView::showCurrent(std::size_t row) {
    setCurrentIndex(model_->index(static_cast<int>(row)));
}

void FolderListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (currentIndex().isValid()) {
            list_.userOpened(static_cast<std::size_t>(currentIndex().row()));
        }
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void FolderListView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    const QModelIndex current = currentIndex();
    paintFocusCue(*this, current.isValid() ? IndentingDelegate::indentOf(current) : 0);
}

FileListView::FileListView(form::FileList& list, QWidget* parent)
    : QListView(parent), model_(new RowsModel(this)) {
    setModel(model_);
    setItemDelegate(new ListRowDelegate(this));
    configureList(*this);
    list.attach(this);
}

void FileListView::showRows(const form::RowSource& rows) {
    model_->reset(rows);
    // Every row is as big as the first (uniform sizes). Given that size as its grid, the view
    // steps from row to row without asking each one's size, which is much of its work in a
    // list of a million files; the rows stand where they would without it.
    QSize grid;
    if (model_->rowCount() > 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        grid = itemDelegate()->sizeHint(option, model_->index(0));
    }
    setGridSize(grid);
}

void FileListView::showCurrent(std::size_t row) {
    setCurrentIndex(model_->index(static_cast<int>(row)));
}

void FileListView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    paintFocusCue(*this, 0);
}

}  // namespace bastrel
