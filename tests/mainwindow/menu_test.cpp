// The menu of the main window: About and Help at most once each, modeless, and Exit.
#include <sys/stat.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "check_box.h"
#include "controls/file_list.h"
#include "controls/folder_list.h"
#include "info_windows.h"
#include "window_fixture.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

class MenuTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<WorkingFolder>();
        QVERIFY(folder_->isValid());
        path_ = folder_->path();
        fixture_.create();
        fixture_.window->show();
        QVERIFY(QTest::qWaitForWindowActive(fixture_.window.get()));
    }
    void cleanup() {
        fixture_.window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
        QAction* action = fixture_.window->findChild<QAction*>(item);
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
        const MainWindowControls& c = fixture_.c();
        c.about->trigger();
        c.hlp->trigger();
        QVERIFY(fixture_.window->infoWindows().about());
        QVERIFY(fixture_.window->infoWindows().help());
        QVERIFY(!QApplication::activeModalWidget());
        fixture_.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fixture_.window.get()));
        c.newname1->setFocus();
        c.newname1->selectAll();
        QTest::keyClicks(c.newname1, "img");
        QCOMPARE(c.newname1->text(), QStringLiteral("img"));
        writeFile(path_ / "a.jpg");
        c.Dir1->setPath(path_ / ".");  // the same folder: no change
        c.oldname->setEditText(QStringLiteral("*.jp?"));
        QCOMPARE(c.File1->count(), 1);
        QVERIFY(c.Command1->isEnabled());
    }

    void exitClosesEveryWindowWithoutAQuestion() {
        const MainWindowControls& c = fixture_.c();
        c.about->trigger();
        c.hlp->trigger();
        QPointer<QWidget> about = fixture_.window->infoWindows().about();
        QPointer<QWidget> help = fixture_.window->infoWindows().help();

        c.ext->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!fixture_.window->isVisible());
        QVERIFY(!about || !about->isVisible());
        QVERIFY(!help || !help->isVisible());
        QVERIFY(fixture_.messages->shown.empty());
        QVERIFY(fixture_.window->stopRequested());
    }

    void closingTheMainWindowClosesTheInformationWindows() {
        const MainWindowControls& c = fixture_.c();
        c.about->trigger();
        c.hlp->trigger();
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
        const MainWindowControls& c = fixture_.c();
        c.oldname->setEditText(QStringLiteral("*.jp?"));
        QVERIFY(c.Command1->isEnabled());
        QTest::mouseClick(c.Check1, Qt::LeftButton);
        // Exit is chosen while the run yields after its tenth file.
        int yields = 0;
        QTimer chooser;
        connect(&chooser, &QTimer::timeout, this, [&] {
            if (++yields == 10) {
                c.ext->trigger();
            }
        });
        chooser.start(0);

        QTest::mouseClick(c.Command1, Qt::LeftButton);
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
        QCOMPARE(c.Label2->progressText(),
                 QString::number(renamed) + " из " + QString::number(count));
        QVERIFY(!fixture_.window->isVisible());
    }

private:
    std::unique_ptr<WorkingFolder> folder_;
    fs::path path_;
    WindowFixture fixture_;
};

QTEST_MAIN(MenuTest)
#include "menu_test.moc"
