// Choosing drive, folder, pattern and show-hidden, and how the file list and the
// Rename button follow, on real folders.
#include <sys/xattr.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "check_box.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/folder_list.h"
#include "window_fixture.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

class SelectionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        top_ = fs::path(root_.path().toStdString());
        fs::create_directories(top_ / "photos");
        fs::create_directories(top_ / "texts");
        fs::create_directories(top_ / "hidden");
        fs::create_directories(top_ / "empty");
        for (const char* name : {"a.jpg", "b.JPG", "c.png"}) {
            writeFile(top_ / "photos" / name);
        }
        for (const char* name : {"one.txt", "two.txt", "notes.doc"}) {
            writeFile(top_ / "texts" / name);
        }
        writeFile(top_ / "hidden" / ".dot.jpg");
        writeFile(top_ / "hidden" / "marked.jpg");
        if (::setxattr((top_ / "hidden" / "marked.jpg").c_str(), "user.DOSATTRIB", "0x2", 3, 0) !=
            0) {
            hiddenByAttribute_ = false;
        }
        fs::current_path(top_ / "empty");
    }
    void init() { fixture_.create({"/"}); }
    void cleanup() { fixture_.window.reset(); }

    void startsOnTheWorkingFolderWithThePatternOfThePatternBox() {
        const MainWindowControls& c = fixture_.c();
        QCOMPARE(c.Dir1->path(), top_ / "empty");
        QCOMPARE(c.File1->path(), top_ / "empty");
        QCOMPARE(c.File1->pattern(), QStringLiteral("*.jpg"));
        QCOMPARE(c.Drive1->drive(), fs::path("/"));
        QVERIFY(!c.Command1->isEnabled());
    }

    void openingAFolderMovesTheListAndTheButton() {
        const MainWindowControls& c = fixture_.c();
        c.Dir1->setPath(top_ / "photos");
        QCOMPARE(c.File1->path(), top_ / "photos");
        QCOMPARE(c.File1->count(), 2);
        QCOMPARE(c.File1->entry(0), fs::path("a.jpg"));
        QCOMPARE(c.File1->entry(1), fs::path("b.JPG"));
        QVERIFY(c.Command1->isEnabled());

        c.Dir1->setPath(top_ / "texts");
        QCOMPARE(c.File1->count(), 0);
        QVERIFY(!c.Command1->isEnabled());
    }

    void patternTypedKeyByKeyIsAppliedAfterEveryKey() {
        const MainWindowControls& c = fixture_.c();
        c.Dir1->setPath(top_ / "texts");
        QSignalSpy patterns(c.File1, &FileList::patternChanged);
        QStringList seen;
        QList<bool> enabled;
        connect(c.File1, &FileList::patternChanged, this, [&] {
            seen << c.File1->pattern();
            enabled << c.Command1->isEnabled();
        });
        c.oldname->lineEdit()->selectAll();
        QTest::keyClicks(c.oldname->lineEdit(), "*.txt");

        QCOMPARE(seen, (QStringList{"*", "*.", "*.t", "*.tx", "*.txt"}));
        QCOMPARE(enabled, (QList<bool>{true, false, false, false, true}));
        QCOMPARE(c.File1->count(), 2);
    }

    void pickedEntryAppliesLikeTyping() {
        const MainWindowControls& c = fixture_.c();
        c.Dir1->setPath(top_ / "texts");
        QVERIFY(!c.Command1->isEnabled());
        c.oldname->setCurrentIndex(1);  // "*.jpg"
        c.oldname->setEditText(QStringLiteral("*.jpg"));
        c.oldname->setFocus();
        // Up picks the entry before "*.jpg".
        QTest::keyClick(c.oldname, Qt::Key_Up);
        QCOMPARE(c.oldname->currentText(), QStringLiteral("*.txt"));
        QCOMPARE(c.File1->pattern(), QStringLiteral("*.txt"));
        QVERIFY(c.Command1->isEnabled());
    }

    void showHiddenListsHiddenFilesButLeavesTheButton() {
        const MainWindowControls& c = fixture_.c();
        c.Dir1->setPath(top_ / "hidden");
        const int visible = hiddenByAttribute_ ? 0 : 1;
        QCOMPARE(c.File1->count(), visible);
        QCOMPARE(c.Command1->isEnabled(), visible > 0);

        QTest::mouseClick(c.Check4, Qt::LeftButton);
        QCOMPARE(c.Check4->value(), CheckValue::ticked);
        QCOMPARE(c.File1->count(), 2);
        QCOMPARE(c.Command1->isEnabled(), visible > 0);

        c.oldname->setEditText(QStringLiteral("*.jp*"));
        QVERIFY(c.Command1->isEnabled());

        QTest::mouseClick(c.Check4, Qt::LeftButton);
        QCOMPARE(c.File1->count(), visible);
    }

    void greyedShowHiddenCountsAsTicked() {
        const MainWindowControls& c = fixture_.c();
        c.Dir1->setPath(top_ / "hidden");
        c.Check4->setValue(CheckValue::greyed);
        QCOMPARE(c.File1->count(), 2);
        QTest::mouseClick(c.Check4, Qt::LeftButton);
        QCOMPARE(c.Check4->value(), CheckValue::ticked);
        QTest::mouseClick(c.Check4, Qt::LeftButton);
        QCOMPARE(c.Check4->value(), CheckValue::clear);
    }

    void refreshAfterARunLeavesTheButtonEnabled() {
        QTemporaryDir dir;
        const fs::path folder(dir.path().toStdString());
        writeFile(folder / "x.jpg");
        const MainWindowControls& c = fixture_.c();
        c.Dir1->setPath(folder);
        c.newname3->setEditText(QStringLiteral(".png"));
        QVERIFY(c.Command1->isEnabled());

        QTest::mouseClick(c.Command1, Qt::LeftButton);

        QCOMPARE(namesIn(folder), (std::vector<std::string>{"pix0.png"}));
        QCOMPARE(c.File1->count(), 0);
        QVERIFY(c.Command1->isEnabled());
        QCOMPARE(c.Label2->progressText(), QStringLiteral("1 из 1"));

        QTest::mouseClick(c.Command1, Qt::LeftButton);
        QCOMPARE(c.Label2->progressText(), QStringLiteral("0 из 0"));
    }

    void unreadableDriveIsReportedOnceAndTheListGoesBack() {
        const fs::path missing = top_ / "no-such-drive";
        fixture_.window.reset();
        fixture_.create({"/", missing});
        const MainWindowControls& c = fixture_.c();
        c.Dir1->setPath(top_ / "photos");
        QSignalSpy folders(c.Dir1, &FolderList::folderChanged);

        c.Drive1->setDrive(missing);

        QCOMPARE(fixture_.messages->shown.size(), 1u);
        const ShownMessage& box = fixture_.messages->shown[0];
        QCOMPARE(box.prompt, QString::fromStdString("Ошибочка! Диск [" + missing.native() + "]"));
        QCOMPARE(box.title, QStringLiteral("Что-то с дисками"));
        QCOMPARE(box.style, 16);
        QCOMPARE(c.Drive1->drive(), fs::path("/"));
        QCOMPARE(c.Dir1->path(), top_ / "photos");
        QCOMPARE(c.File1->count(), 2);
        QVERIFY(c.Command1->isEnabled());
    }

    void whenTheOpenFoldersDriveFailsTooTwoBoxesAreShown() {
        QTemporaryDir drive;
        const fs::path driveRoot(drive.path().toStdString());
        const fs::path open = driveRoot / "open";
        fs::create_directories(open);
        const fs::path missing = top_ / "no-such-drive";
        fixture_.window.reset();
        fixture_.create({"/", driveRoot, missing});
        const MainWindowControls& c = fixture_.c();
        c.Dir1->setPath(open);
        c.Drive1->setDrive(open);
        fs::remove_all(driveRoot);

        c.Drive1->setDrive(missing);

        QCOMPARE(fixture_.messages->shown.size(), 2u);
        QVERIFY(fixture_.messages->shown[1].prompt.contains(QString::fromStdString(driveRoot)));
        QCOMPARE(c.Drive1->drive(), driveRoot);
        QCOMPARE(c.Dir1->path(), open);
    }

private:
    QTemporaryDir root_;
    fs::path top_;
    bool hiddenByAttribute_ = true;
    WindowFixture fixture_;
};

QTEST_MAIN(SelectionTest)
#include "selection_test.moc"
