#include "folder_list.h"

#include <sys/stat.h>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <future>
#include <memory>

#include "fixed_drives.h"
#include "folder_list_model.h"
#include "temp_folder.h"

namespace bastrel {

namespace {

// A row as the test compares it: its text, its depth and whether it is on the open chain.
QString shown(const QString& text, int depth, bool open) {
    return QStringLiteral("%1 | depth %2 | %3").arg(text).arg(depth).arg(open ? "open" : "closed");
}

template <typename Action>
std::optional<RuntimeError> errorOf(Action&& action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        return error;
    }
    return std::nullopt;
}

QString nativeText(const std::filesystem::path& path) {
    return QString::fromStdString(path.native());
}

}  // namespace

class FolderListTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheChainFromTheDriveThenTheSubfolders();
    void chainStartsAtTheSystemRootOnItsDrive();
    void pathWriteSignalsOnlyOnARealChange_data();
    void pathWriteSignalsOnlyOnARealChange();
    void folderThatCannotBeOpenedThrowsAndStays_data();
    void folderThatCannotBeOpenedThrowsAndStays();
    void openDriveOpensTheFolderLastOpenOnIt();
    void openDriveOfAnUnreadableDriveThrowsAndStays();
    void openDriveFallsBackWhenItsFolderWasRemoved();
    void folderThatDoesNotAnswerTimesOutWhileEventsGoOn();
    void userOpensARow_data();
    void userOpensARow();
    void userOpensANonUtf8FolderByItsBytes();
    void userOpenOfAVanishedFolderIsReported();
    void keepsTheIdentityOfTheFolderItOpened();

private:
    QStringList rows() const;
    QModelIndex rowNamed(const QString& text) const;
    // Opens the row the way the user does it: "double-click", "Return" or "Enter".
    void openAsTheUser(const QModelIndex& row, const QString& how);
    void makeList(std::vector<std::filesystem::path> drives, const std::filesystem::path& working);

    std::unique_ptr<testing::TempFolder> folder_;
    std::shared_ptr<testing::FixedDrives> drives_;
    std::unique_ptr<FolderList> list_;
    std::promise<void> releaseSlowReader_;
};

void FolderListTest::init() {
    folder_ = std::make_unique<testing::TempFolder>();
    for (const char* name :
         {"photos/2020", "photos/2019", "photos/10", "photos/9", "photos/.cache", "music"}) {
        folder_->folder(name);
    }
    folder_->file("photos/cover.jpg");
    folder_->file("notes.txt");
    makeList({"/", folder_->root()}, folder_->root());
    releaseSlowReader_ = std::promise<void>();
}

void FolderListTest::cleanup() {
    list_.reset();
    drives_.reset();
    folder_.reset();
    releaseSlowReader_.set_value();
}

void FolderListTest::makeList(std::vector<std::filesystem::path> drives,
                              const std::filesystem::path& working) {
    list_.reset();
    drives_ = std::make_shared<testing::FixedDrives>(std::move(drives));
    const testing::WorkingFolderScope scope(working);
    list_ = std::make_unique<FolderList>(drives_);
    list_->resize(300, 400);
}

QStringList FolderListTest::rows() const {
    QStringList texts;
    const QAbstractItemModel* model = list_->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        texts << shown(index.data().toString(), index.data(FolderListModel::DepthRole).toInt(),
                       index.data(FolderListModel::OpenRole).toBool());
    }
    return texts;
}

QModelIndex FolderListTest::rowNamed(const QString& text) const {
    const auto found = list_->model()->match(list_->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                             Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.front();
}

void FolderListTest::openAsTheUser(const QModelIndex& row, const QString& how) {
    list_->show();
    QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
    list_->scrollTo(row);
    if (how == "double-click") {
        const QPoint center = list_->visualRect(row).center();
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, center);
        QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, center);
    } else {
        list_->setCurrentIndex(row);
        QTest::keyClick(list_.get(), how == "Return" ? Qt::Key_Return : Qt::Key_Enter);
    }
}

void FolderListTest::showsTheChainFromTheDriveThenTheSubfolders() {
    list_->setPath(folder_->root() / "photos");

    const QStringList expected = {shown(nativeText(folder_->root()), 0, true),
                                  shown("photos", 1, true),
                                  shown("9", 2, false),
                                  shown("10", 2, false),
                                  shown("2019", 2, false),
                                  shown("2020", 2, false)};
    QCOMPARE(rows(), expected);
    QCOMPARE(list_->currentIndex().row(), 1);
    QVERIFY(!list_->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
}

void FolderListTest::chainStartsAtTheSystemRootOnItsDrive() {
    makeList({"/"}, folder_->root() / "photos");

    QStringList expected = {shown("/", 0, true)};
    for (const auto& step : folder_->root().relative_path() / "photos") {
        expected << shown(nativeText(step), static_cast<int>(expected.size()), true);
    }
    const int subfolderDepth = static_cast<int>(expected.size());
    for (const char* name : {"9", "10", "2019", "2020"}) {
        expected << shown(name, subfolderDepth, false);
    }
    QCOMPARE(rows(), expected);
    QCOMPARE(list_->path(), folder_->root() / "photos");
}

void FolderListTest::pathWriteSignalsOnlyOnARealChange_data() {
    QTest::addColumn<QString>("written");  // after the root of the temporary folder
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("signalCount");
    QTest::newRow("subfolder") << "/photos"
                               << "/photos" << 1;
    QTest::newRow("subfolder with a trailing slash") << "/photos/"
                                                     << "/photos" << 1;
    QTest::newRow("the open folder") << ""
                                     << "" << 0;
    QTest::newRow("the open folder with a trailing slash") << "/"
                                                           << "" << 0;
    QTest::newRow("the open folder by a detour") << "/photos/./.."
                                                 << "" << 0;
}

void FolderListTest::pathWriteSignalsOnlyOnARealChange() {
    QFETCH(QString, written);
    QFETCH(QString, opened);
    QFETCH(int, signalCount);
    QSignalSpy spy(list_.get(), &FolderList::folderChanged);
    std::filesystem::path pathWhenSignalled;
    connect(list_.get(), &FolderList::folderChanged, this,
            [&] { pathWhenSignalled = list_->path(); });

    list_->setPath(folder_->root().native() + written.toStdString());

    const std::filesystem::path expected = folder_->root().native() + opened.toStdString();
    QCOMPARE(list_->path(), expected);
    QCOMPARE(spy.count(), signalCount);
    if (signalCount > 0) {
        QCOMPARE(pathWhenSignalled, expected);
    }
}

void FolderListTest::folderThatCannotBeOpenedThrowsAndStays_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a file") << "notes.txt";
}

void FolderListTest::folderThatCannotBeOpenedThrowsAndStays() {
    QFETCH(QString, name);
    list_->setPath(folder_->root() / "photos");
    const QStringList before = rows();
    QSignalSpy spy(list_.get(), &FolderList::folderChanged);

    const auto error = errorOf([&] { list_->setPath(folder_->root() / name.toStdString()); });

    QVERIFY(error.has_value());
    QCOMPARE(error->number(), 68);
    QCOMPARE(error->description(), std::string("Устройство недоступно"));
    QCOMPARE(list_->path(), folder_->root() / "photos");
    QCOMPARE(rows(), before);
    QCOMPARE(spy.count(), 0);
}

void FolderListTest::openDriveOpensTheFolderLastOpenOnIt() {
    const auto first = folder_->folder("first");
    const auto second = folder_->folder("second");
    folder_->folder("first/work");
    folder_->folder("second/deep");
    makeList({"/", first, second}, first / "work");
    QSignalSpy spy(list_.get(), &FolderList::folderChanged);

    list_->openDrive(second);
    QCOMPARE(list_->path(), second);
    list_->setPath(second / "deep");
    list_->openDrive(first);
    QCOMPARE(list_->path(), first / "work");
    list_->openDrive(second);
    QCOMPARE(list_->path(), second / "deep");
    list_->openDrive(second);
    QCOMPARE(list_->path(), second / "deep");
    QCOMPARE(spy.count(), 4);
}

void FolderListTest::openDriveOfAnUnreadableDriveThrowsAndStays() {
    const auto gone = folder_->root() / "gone";
    drives_->mountPoints.push_back(gone);
    list_->setPath(folder_->root() / "music");
    QSignalSpy spy(list_.get(), &FolderList::folderChanged);

    const auto error = errorOf([&] { list_->openDrive(gone); });

    QVERIFY(error.has_value());
    QCOMPARE(error->number(), 68);
    QCOMPARE(list_->path(), folder_->root() / "music");
    QCOMPARE(spy.count(), 0);
}

void FolderListTest::openDriveFallsBackWhenItsFolderWasRemoved() {
    const auto other = folder_->folder("other");
    folder_->folder("other/a/b");
    drives_->mountPoints.push_back(other);
    list_->setPath(other / "a/b");
    list_->openDrive(folder_->root());
    std::filesystem::remove(other / "a/b");

    list_->openDrive(other);

    QCOMPARE(list_->path(), other / "a");
}

void FolderListTest::folderThatDoesNotAnswerTimesOutWhileEventsGoOn() {
    // The reader answers only when the test ends; waiting for it would hang the test.
    std::shared_future<void> released = releaseSlowReader_.get_future().share();
    list_->setSubfolderReader([released](const std::filesystem::path&) {
        released.wait();
        return std::optional<FolderListing>(FolderListing{});
    });
    list_->setReadTimeout(std::chrono::milliseconds(50));
    QSignalSpy spy(list_.get(), &FolderList::folderChanged);
    bool timerRan = false;
    QTimer::singleShot(0, this, [&] { timerRan = true; });

    const auto error = errorOf([&] { list_->setPath(folder_->root() / "photos"); });

    QVERIFY(error.has_value());
    QCOMPARE(error->number(), 68);
    QCOMPARE(list_->path(), folder_->root());
    QCOMPARE(spy.count(), 0);
    QVERIFY(timerRan);
}

void FolderListTest::userOpensARow_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("opened");  // after the root of the temporary folder
    for (const char* how : {"double-click", "Return", "Enter"}) {
        QTest::addRow("%s on a subfolder", how) << how << "2020"
                                                << "/photos/2020";
        QTest::addRow("%s on the drive's root", how) << how << ""
                                                     << "";
    }
}

void FolderListTest::userOpensARow() {
    QFETCH(QString, how);
    QFETCH(QString, row);
    QFETCH(QString, opened);
    list_->setPath(folder_->root() / "photos");
    QSignalSpy spy(list_.get(), &FolderList::folderChanged);
    const QModelIndex index = row.isEmpty() ? list_->model()->index(0, 0) : rowNamed(row);
    QVERIFY(index.isValid());

    openAsTheUser(index, how);

    QCOMPARE(list_->path(), std::filesystem::path(folder_->root().native() + opened.toStdString()));
    QCOMPARE(spy.count(), 1);
}

void FolderListTest::userOpensANonUtf8FolderByItsBytes() {
    const std::string name = "\xff-raw";
    folder_->folder(name);
    list_->setPath(folder_->root());
    const QModelIndex index = rowNamed(QString(QChar::ReplacementCharacter) + "-raw");
    QVERIFY(index.isValid());

    openAsTheUser(index, "Return");

    QCOMPARE(list_->path().native(), (folder_->root() / name).native());
}

void FolderListTest::userOpenOfAVanishedFolderIsReported() {
    list_->setPath(folder_->root() / "photos");
    QSignalSpy changed(list_.get(), &FolderList::folderChanged);
    std::optional<RuntimeError> reported;
    int reports = 0;
    connect(list_.get(), &FolderList::userOpenFailed, this, [&](std::exception_ptr error) {
        ++reports;
        reported = errorOf([&] { std::rethrow_exception(error); });
    });
    std::filesystem::remove(folder_->root() / "photos/2020");

    openAsTheUser(rowNamed("2020"), "double-click");

    QCOMPARE(reports, 1);
    QVERIFY(reported.has_value());
    QCOMPARE(reported->number(), 68);
    QCOMPARE(list_->path(), folder_->root() / "photos");
    QCOMPARE(changed.count(), 0);
}

namespace {

FolderIdentity identityAt(const std::filesystem::path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return {};
    }
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

// A rename run must act only in the folder that the list opened, not in whatever has taken
// its path since.
void FolderListTest::keepsTheIdentityOfTheFolderItOpened() {
    const auto photos = folder_->root() / "photos";
    list_->setPath(photos);
    const FolderIdentity opened = identityAt(photos);
    QVERIFY(opened != FolderIdentity{});
    QVERIFY(list_->identity() == opened);

    std::filesystem::rename(photos, folder_->root() / "moved");
    std::filesystem::create_directory_symlink(folder_->root() / "music", photos);
    QVERIFY(list_->identity() == opened);

    list_->setPath(folder_->root());
    list_->setPath(photos);
    QVERIFY(list_->identity() == identityAt(folder_->root() / "music"));
}

}  // namespace bastrel

QTEST_MAIN(bastrel::FolderListTest)
#include "folder_list_test.moc"
