#include "drive_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "fixed_drives.h"
#include "temp_folder.h"

namespace bastrel {

class DriveListTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsEveryDriveOnceWithTheRoot();
    void startsOnTheDriveOfTheWorkingFolder();
    void setDriveChoosesTheDriveThatHoldsThePath_data();
    void setDriveChoosesTheDriveThatHoldsThePath();
    void anotherPathOnTheSameDriveSignalsNothing();
    void userPickSignalsOnce_data();
    void userPickSignalsOnce();
    void userPickOfTheChosenDriveSignalsNothing();
    void openingTheListShowsDrivesMountedSince();

private:
    QStringList items() const;

    std::shared_ptr<testing::FixedDrives> drives_;
    std::unique_ptr<DriveList> list_;
};

void DriveListTest::init() {
    drives_ = std::make_shared<testing::FixedDrives>(std::vector<std::filesystem::path>{
        "/", "/media/usb", "/media/usb/inner", "/mnt/share", "/nonexistent-drive"});
    const testing::WorkingFolderScope working("/");
    list_ = std::make_unique<DriveList>(drives_);
}

void DriveListTest::cleanup() {
    list_.reset();
    drives_.reset();
}

QStringList DriveListTest::items() const {
    QStringList texts;
    for (int i = 0; i < list_->count(); ++i) {
        texts << list_->itemText(i);
    }
    return texts;
}

void DriveListTest::listsEveryDriveOnceWithTheRoot() {
    drives_->mountPoints = {"/mnt/share", "/media/usb", "/mnt/share/", "/media/Ёмкость 2"};
    list_ = std::make_unique<DriveList>(drives_);
    QCOMPARE(items(), QStringList({"/", "/media/usb", "/media/Ёмкость 2", "/mnt/share"}));
    QVERIFY(!list_->isEditable());
}

void DriveListTest::startsOnTheDriveOfTheWorkingFolder() {
    const testing::TempFolder folder;
    const auto nested = folder.folder("inside/deeper");
    drives_->mountPoints.push_back(folder.root());
    {
        const testing::WorkingFolderScope working(nested);
        list_ = std::make_unique<DriveList>(drives_);
    }
    QCOMPARE(list_->drive(), folder.root());
    QCOMPARE(list_->currentText(), QString::fromStdString(folder.root().native()));
}

void DriveListTest::setDriveChoosesTheDriveThatHoldsThePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<int>("signalCount");
    QTest::newRow("nested mount point") << "/media/usb/inner/x/y"
                                        << "/media/usb/inner" << 1;
    QTest::newRow("below a mount point") << "/media/usb/photos"
                                         << "/media/usb" << 1;
    QTest::newRow("mount point with a slash") << "/mnt/share/"
                                              << "/mnt/share" << 1;
    QTest::newRow("name that only begins alike") << "/media/usbstick/a"
                                                 << "/" << 0;
    QTest::newRow("under no other drive") << "/home/ann"
                                          << "/" << 0;
    QTest::newRow("drive that cannot be read") << "/nonexistent-drive"
                                               << "/nonexistent-drive" << 1;
    QTest::newRow("detour out of a drive") << "/media/usb/../x"
                                           << "/" << 0;
}

void DriveListTest::setDriveChoosesTheDriveThatHoldsThePath() {
    QFETCH(QString, path);
    QFETCH(QString, drive);
    QFETCH(int, signalCount);
    QCOMPARE(list_->drive(), std::filesystem::path("/"));
    QSignalSpy spy(list_.get(), &DriveList::driveChanged);
    std::filesystem::path driveWhenSignalled;
    connect(list_.get(), &DriveList::driveChanged, this,
            [&] { driveWhenSignalled = list_->drive(); });

    list_->setDrive(path.toStdString());

    QCOMPARE(list_->drive(), std::filesystem::path(drive.toStdString()));
    QCOMPARE(list_->currentText(), drive);
    QCOMPARE(spy.count(), signalCount);
    if (signalCount > 0) {
        QCOMPARE(driveWhenSignalled, std::filesystem::path(drive.toStdString()));
    }
}

void DriveListTest::anotherPathOnTheSameDriveSignalsNothing() {
    QSignalSpy spy(list_.get(), &DriveList::driveChanged);
    list_->setDrive("/media/usb/a");
    list_->setDrive("/media/usb/b/c");
    list_->setDrive("/media/usb");
    QCOMPARE(spy.count(), 1);
    list_->setDrive("/etc");
    QCOMPARE(list_->drive(), std::filesystem::path("/"));
    QCOMPARE(spy.count(), 2);
}

void DriveListTest::userPickSignalsOnce_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("arrow key") << "arrow key";
    QTest::newRow("click in the open list") << "click";
}

void DriveListTest::userPickSignalsOnce() {
    QFETCH(QString, how);
    list_->show();
    QVERIFY(QTest::qWaitForWindowActive(list_.get()));
    QSignalSpy spy(list_.get(), &DriveList::driveChanged);
    std::filesystem::path driveWhenSignalled;
    connect(list_.get(), &DriveList::driveChanged, this,
            [&] { driveWhenSignalled = list_->drive(); });
    const QString picked = list_->itemText(1);

    if (how == "arrow key") {
        QTest::keyClick(list_.get(), Qt::Key_Down);
    } else {
        list_->showPopup();
        QAbstractItemView* popup = list_->view();
        QVERIFY(QTest::qWaitForWindowExposed(popup->window()));
        // The open list ignores a release that comes as quickly as a double-click would.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QPoint center = popup->visualRect(popup->model()->index(1, 0)).center();
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, center);
    }

    QCOMPARE(spy.count(), 1);
    QCOMPARE(list_->drive(), std::filesystem::path(picked.toStdString()));
    QCOMPARE(driveWhenSignalled, list_->drive());
}

void DriveListTest::userPickOfTheChosenDriveSignalsNothing() {
    QSignalSpy spy(list_.get(), &DriveList::driveChanged);
    emit list_->activated(list_->currentIndex());
    QCOMPARE(spy.count(), 0);
    QCOMPARE(list_->drive(), std::filesystem::path("/"));
}

void DriveListTest::openingTheListShowsDrivesMountedSince() {
    list_->show();
    drives_->mountPoints.push_back("/media/new");
    QSignalSpy spy(list_.get(), &DriveList::driveChanged);

    list_->showPopup();

    QVERIFY(items().contains("/media/new"));
    QCOMPARE(list_->currentText(), QStringLiteral("/"));
    QCOMPARE(spy.count(), 0);
    list_->hidePopup();
}

}  // namespace bastrel

QTEST_MAIN(bastrel::DriveListTest)
#include "drive_list_test.moc"
