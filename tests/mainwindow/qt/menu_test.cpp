// The menu of the main window: About and Help at most once each, modeless, and Exit.
#include <sys/stat.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "infowindows/qt/about_and_help.h"
#include "mainwindow/qt/progress_label.h"
#include "tests/mainwindow/qt/window_fixture.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

class MenuTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<TempFolder>();
        working_ = std::make_unique<WorkingFolderScope>(folder_->root());
        path_ = folder_->root();
        fixture_.create();
        fixture_.window->show();
        QVERIFY(QTest::qWaitForWindowActive(fixture_.window.get()));
    }
    void cleanup() {
        fixture_.window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        working_.reset();
        folder_.reset();
    }

    void eachItemShowsOneWindowOwnedByTheMainWindow_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::newRow("about") << "about"
                               << "Form2"
                               << "О программе";
        QTest::newRow("hlp") << "hlp"
                             << "Form3"
                             << "Помощь";
    }
    void eachItemShowsOneWindowOwnedByTheMainWindow() {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QAction* action = fixture_.window->menuItem(item.toStdString());
        QVERIFY(action);
        action->trigger();
        action->trigger();
        const QList<QWidget*> windows = fixture_.window->findChildren<QWidget*>(form);
        QCOMPARE(windows.size(), 1);
        QWidget* window = windows.front();
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        QCOMPARE(window->parentWidget(), fixture_.window.get());
        QCOMPARE(window->windowTitle(), caption);
    }

    void mainWindowStaysUsableWithBothOpen() {
        fixture_.window->menuItem("about")->trigger();
        fixture_.window->menuItem("hlp")->trigger();
        QVERIFY(fixture_.window->infoWindows().about());
        QVERIFY(fixture_.window->infoWindows().help());
        QVERIFY(!QApplication::activeModalWidget());
        fixture_.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fixture_.window.get()));
        auto* newname1 = fixture_.widget<QLineEdit>("newname1");
        newname1->setFocus();
        newname1->selectAll();
        QTest::keyClicks(newname1, "img");
        QCOMPARE(fixture_.form().newname1.text(), std::string("img"));
        writeFile(path_ / "a.jpg");
        auto* oldname = fixture_.widget<QComboBox>("oldname");
        oldname->setFocus();
        oldname->lineEdit()->selectAll();
        QTest::keyClicks(oldname->lineEdit(), "*.jp?");
        QCOMPARE(fixture_.form().File1.count(), 1);
        QVERIFY(fixture_.widget<QPushButton>("Command1")->isEnabled());
    }

    void exitClosesEveryWindowWithoutAQuestion() {
        fixture_.window->menuItem("about")->trigger();
        fixture_.window->menuItem("hlp")->trigger();
        QPointer<QWidget> about = fixture_.window->infoWindows().about();
        QPointer<QWidget> help = fixture_.window->infoWindows().help();

        fixture_.window->menuItem("ext")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!fixture_.window->isVisible());
        QVERIFY(!about || !about->isVisible());
        QVERIFY(!help || !help->isVisible());
        QVERIFY(fixture_.prompts().empty());
        QVERIFY(fixture_.form().stopRequested());
    }

    void closingTheMainWindowClosesTheInformationWindows() {
        fixture_.window->menuItem("about")->trigger();
        fixture_.window->menuItem("hlp")->trigger();
        QPointer<QWidget> about = fixture_.window->infoWindows().about();
        QPointer<QWidget> help = fixture_.window->infoWindows().help();

        fixture_.window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!about || !about->isVisible());
        QVERIFY(!help || !help->isVisible());
    }

    void exitDuringARunLeavesEveryFileWholeOrUntouched() {
        const int count = 50;
        for (int i = 0; i < count; ++i) {
            writeFile(path_ / ("f" + std::to_string(i) + ".jpg"), std::to_string(i));
        }
        auto* oldname = fixture_.widget<QComboBox>("oldname");
        oldname->lineEdit()->selectAll();
        QTest::keyClicks(oldname->lineEdit(), "*.jp?");
        auto* command1 = fixture_.widget<QPushButton>("Command1");
        QVERIFY(command1->isEnabled());
        QTest::mouseClick(fixture_.window->control("Check1"), Qt::LeftButton);
        // Exit is chosen while the run yields after its tenth file.
        int yields = 0;
        QTimer chooser;
        connect(&chooser, &QTimer::timeout, this, [&] {
            if (++yields == 10) {
                fixture_.window->menuItem("ext")->trigger();
            }
        });
        chooser.start(0);

        QTest::mouseClick(command1, Qt::LeftButton);
        chooser.stop();

        int renamed = 0;
        int untouched = 0;
        for (const std::string& name : namesIn(path_)) {
            struct stat info {};
            QCOMPARE(::stat((path_ / name).c_str(), &info), 0);
            if (name.starts_with("pix")) {
                ++renamed;
                QCOMPARE(info.st_mode & 0222, 0u);  // read-only as ticked
            } else {
                ++untouched;
                QVERIFY(name.starts_with("f"));
                QVERIFY((info.st_mode & 0200) != 0);
            }
        }
        QCOMPARE(renamed + untouched, count);
        QVERIFY(renamed > 0);
        QVERIFY(untouched > 0);
        QCOMPARE(fixture_.widget<ProgressLabel>("Label2")->progressText(),
                 QString::number(renamed) + " из " + QString::number(count));
        QVERIFY(!fixture_.window->isVisible());
    }

private:
    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<WorkingFolderScope> working_;
    fs::path path_;
    QtWindowFixture fixture_;
};

QTEST_MAIN(MenuTest)
#include "menu_test.moc"
