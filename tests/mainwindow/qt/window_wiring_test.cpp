// The Qt window passes the user's input on to the form and draws what the form's controls
// hold: typed and picked patterns, clicks, keys, pastes, the lists, the menu.
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "infowindows/qt/about_and_help.h"
#include "tests/mainwindow/qt/window_fixture.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

class WindowWiringTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<TempFolder>();
        for (const char* name : {"a.txt", "b.txt", "c.jpg"}) {
            writeFile(folder_->root() / name, name);
        }
        fs::create_directory(folder_->root() / "sub");
        writeFile(folder_->root() / "sub" / "d.jpg");
        working_ = std::make_unique<WorkingFolderScope>(folder_->root());
        fixture_.create();
        fixture_.window->show();
        QVERIFY(QTest::qWaitForWindowActive(fixture_.window.get()));
    }
    void cleanup() {
        fixture_.window.reset();
        working_.reset();
        folder_.reset();
    }

    void typedPatternReachesTheListKeyByKey() {
        auto* oldname = fixture_.widget<QComboBox>("oldname");
        auto* command1 = fixture_.widget<QPushButton>("Command1");
        auto* file1 = fixture_.widget<QListView>("File1");
        oldname->lineEdit()->selectAll();
        QStringList patterns;
        QList<bool> enabled;
        for (const char key : std::string("*.txt")) {
            QTest::keyClick(oldname->lineEdit(), key);
            patterns << QString::fromStdString(fixture_.form().File1.pattern());
            enabled << command1->isEnabled();
        }
        QCOMPARE(patterns, (QStringList{"*", "*.", "*.t", "*.tx", "*.txt"}));
        QCOMPARE(enabled, (QList<bool>{true, false, false, false, true}));
        QCOMPARE(file1->model()->rowCount(), 2);
        QCOMPARE(file1->model()->index(1, 0).data().toString(), QStringLiteral("b.txt"));
    }

    void pickedPatternReachesTheList() {
        auto* oldname = fixture_.widget<QComboBox>("oldname");
        oldname->setFocus();
        QTest::keyClick(oldname, Qt::Key_Up);  // from "*.jpg" (entry 2) to "*.txt"
        QCOMPARE(oldname->currentText(), QStringLiteral("*.txt"));
        QCOMPARE(fixture_.form().File1.pattern(), std::string("*.txt"));
        QCOMPARE(fixture_.form().File1.count(), 2);
    }

    // A click in the open list on the entry that the box already shows is a pick too: the
    // button follows the list that shows only a hidden file.
    void pickingTheShownEntryInThePopupReachesTheList() {
        TempFolder other;
        writeFile(other.root() / ".only.jpg");
        fixture_.form().Dir1.setPath(other.root());
        QTest::mouseClick(fixture_.widget<QCheckBox>("Check4"), Qt::LeftButton);
        auto* command1 = fixture_.widget<QPushButton>("Command1");
        QCOMPARE(fixture_.form().File1.count(), 1);
        QVERIFY(!command1->isEnabled());
        auto* oldname = fixture_.widget<QComboBox>("oldname");
        QCOMPARE(oldname->currentText(), QStringLiteral("*.jpg"));

        oldname->showPopup();
        QAbstractItemView* entries = oldname->view();
        const QModelIndex shown = entries->model()->index(1, 0);
        QCOMPARE(shown.data().toString(), QStringLiteral("*.jpg"));
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                          entries->visualRect(shown).center());

        QCOMPARE(oldname->currentText(), QStringLiteral("*.jpg"));
        QCOMPARE(fixture_.form().File1.count(), 1);
        QVERIFY(command1->isEnabled());
    }

    void clicksAndPastesReachTheirControls() {
        auto* check4 = fixture_.widget<QCheckBox>("Check4");
        QTest::mouseClick(check4, Qt::LeftButton);
        QCOMPARE(fixture_.form().Check4.value(), CheckValue::ticked);
        QCOMPARE(check4->checkState(), Qt::Checked);
        fixture_.form().Check4.setValue(CheckValue::greyed);
        QCOMPARE(check4->checkState(), Qt::PartiallyChecked);

        auto* newname2 = fixture_.widget<QLineEdit>("newname2");
        newname2->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("0012a"));
        newname2->selectAll();
        QTest::keyClick(newname2, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(newname2->text(), QStringLiteral("12"));
        QCOMPARE(fixture_.form().newname2.text(), std::string("12"));
    }

    void enterOrClickOnTheButtonStartsTheRun_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("click") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterOrClickOnTheButtonStartsTheRun() {
        QFETCH(int, key);
        auto* command1 = fixture_.widget<QPushButton>("Command1");
        command1->setFocus();
        fixture_.messages->answers = {MessageAnswer::cancel};
        if (key == 0) {
            QTest::mouseClick(command1, Qt::LeftButton);
        } else {
            QTest::keyClick(command1, static_cast<Qt::Key>(key));
        }
        QCOMPARE(fixture_.prompts(), QStringList{"Вы действительно хотите этого?"});
    }

    void runShowsItsProgressAndTheRenamedList() {
        auto* oldname = fixture_.widget<QComboBox>("oldname");
        oldname->lineEdit()->selectAll();
        QTest::keyClicks(oldname->lineEdit(), "*.txt");
        QTest::mouseClick(fixture_.widget<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(namesIn(folder_->root()),
                 (std::vector<std::string>{"c.jpg", "pix0.jpg", "pix1.jpg", "sub"}));
        QTRY_COMPARE(fixture_.widget<QLabel>("Label2")->text(), QStringLiteral("2 из 2"));
        QCOMPARE(fixture_.widget<QListView>("File1")->model()->rowCount(), 0);
    }

    void doubleClickOrEnterOpensAFolder() {
        auto* dir1 = fixture_.widget<QListView>("Dir1");
        QModelIndex sub;
        for (int row = 0; row < dir1->model()->rowCount(); ++row) {
            if (dir1->model()->index(row, 0).data().toString() == QStringLiteral("sub")) {
                sub = dir1->model()->index(row, 0);
            }
        }
        QVERIFY(sub.isValid());
        dir1->setFocus();
        dir1->setCurrentIndex(sub);
        QTest::keyClick(dir1, Qt::Key_Return);
        QCOMPARE(fixture_.form().Dir1.path(), folder_->root() / "sub");
        QCOMPARE(fixture_.widget<QListView>("File1")->model()->rowCount(), 1);
        QVERIFY(fixture_.widget<QPushButton>("Command1")->isEnabled());
    }

    void menuCommandsReachTheForm() {
        fixture_.window->menuItem("about")->trigger();
        fixture_.window->menuItem("hlp")->trigger();
        QVERIFY(fixture_.window->infoWindows().about());
        QVERIFY(fixture_.window->infoWindows().help());
        fixture_.window->menuItem("ext")->trigger();
        QVERIFY(fixture_.form().stopRequested());
        QVERIFY(!fixture_.window->isVisible());
    }

private:
    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<WorkingFolderScope> working_;
    QtWindowFixture fixture_;
};

QTEST_MAIN(WindowWiringTest)
#include "window_wiring_test.moc"
