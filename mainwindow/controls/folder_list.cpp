#include "folder_list.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <future>
#include <thread>

#include "folder_list_model.h"
#include "folder_reader.h"

namespace bastrel {

namespace {

constexpr int indentPerLevel = 8;
constexpr std::chrono::milliseconds pollInterval{10};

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

private:
    static int indentOf(const QModelIndex& index) {
        return index.data(FolderListModel::DepthRole).toInt() * indentPerLevel;
    }
};

QString shownName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

}  // namespace

FolderList::FolderList(std::shared_ptr<DriveSource> drives, QWidget* parent)
    : QListView(parent),
      drives_(std::move(drives)),
      model_(new FolderListModel(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                 style()->standardIcon(QStyle::SP_DirClosedIcon), this)),
      reader_(listSubfolders) {
    setModel(model_);
    setItemDelegate(new IndentingDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(this, &QAbstractItemView::doubleClicked, this, &FolderList::openByUser);

    const std::filesystem::path working = normalFolderPath(std::filesystem::current_path());
    // A working folder that cannot be read is still the open folder, without subfolders.
    showFolder(working, read(working).listing.value_or(FolderListing{}));
}

FolderList::~FolderList() = default;

void FolderList::setPath(const std::filesystem::path& folder) {
    const std::filesystem::path target = normalFolderPath(folder);
    const Answer answer = read(target);
    if (!answer.listing) {
        throw deviceUnavailableError();
    }
    showFolder(target, *answer.listing);
}

void FolderList::openDrive(const std::filesystem::path& drive) {
    const std::filesystem::path root = normalFolderPath(drive);
    const auto remembered = lastFolderOfDrive_.find(root.native());
    std::filesystem::path folder =
        remembered == lastFolderOfDrive_.end() ? root : remembered->second;
    // The folder last open may have been removed since: then its nearest ancestor that is
    // still there is opened, unless the drive itself does not answer.
    while (true) {
        const Answer answer = read(folder);
        if (answer.listing) {
            showFolder(folder, *answer.listing);
            return;
        }
        if (answer.timedOut || folder == root || folder.parent_path() == folder) {
            throw deviceUnavailableError();
        }
        folder = folder.parent_path();
    }
}

void FolderList::setSubfolderReader(SubfolderReader reader) {
    reader_ = std::move(reader);
}

void FolderList::setReadTimeout(std::chrono::milliseconds timeout) {
    timeout_ = timeout;
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openByUser(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// The folder is read on a worker thread so that a drive that hangs cannot freeze the window;
// a reader that never answers is left behind.
FolderList::Answer FolderList::read(const std::filesystem::path& folder) const {
    using Listing = std::optional<FolderListing>;
    auto promise = std::make_shared<std::promise<Listing>>();
    std::future<Listing> result = promise->get_future();
    std::thread([promise, reader = reader_, folder] {
        try {
            promise->set_value(reader(folder));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    }).detach();

    const auto deadline = std::chrono::steady_clock::now() + timeout_;
    while (true) {
        const auto left = std::max(deadline - std::chrono::steady_clock::now(),
                                   std::chrono::steady_clock::duration::zero());
        const auto wait = std::min<std::chrono::steady_clock::duration>(left, pollInterval);
        if (result.wait_for(wait) == std::future_status::ready) {
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return {std::nullopt, true};
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    try {
        return {result.get(), false};
    } catch (...) {
        return {};
    }
}

void FolderList::showFolder(const std::filesystem::path& folder, const FolderListing& listing) {
    const std::filesystem::path drive = driveHolding(folder, drives_->drives());
    std::vector<FolderRow> rows;
    rows.push_back({drive, shownName(drive.native()), 0, true});
    std::filesystem::path chain = drive;
    for (const std::filesystem::path& step : folder.lexically_relative(drive)) {
        if (step == ".") {
            continue;
        }
        chain /= step;
        rows.push_back({chain, shownName(step.native()), static_cast<int>(rows.size()), true});
    }
    const int openRow = static_cast<int>(rows.size()) - 1;
    const int subfolderDepth = openRow + 1;
    for (const std::string& name : listing.subfolders) {
        rows.push_back({folder / name, shownName(name), subfolderDepth, false});
    }
    model_->setRows(std::move(rows));
    setCurrentIndex(model_->index(openRow));

    const bool changed = folder.native() != path_.native();
    path_ = folder;
    identity_ = listing.identity;
    lastFolderOfDrive_[drive.native()] = folder;
    if (changed) {
        emit folderChanged();
    }
}

void FolderList::openByUser(const QModelIndex& index) {
    if (!index.isValid()) {
        return;
    }
    const std::filesystem::path folder = model_->row(index.row()).folder;
    try {
        setPath(folder);
    } catch (...) {
        emit userOpenFailed(std::current_exception());
    }
}

}  // namespace bastrel
