// The window on a FUSE file system that answers slowly or not at all: a slow folder opens
// however long it takes, the window goes on painting while a call hangs, Escape gives the
// call up (and a run makes no later call for the file), and a drive that does not answer is
// reported.
#include <unistd.h>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "mainwindow/form/blocking_call.h"
#include "tests/fuse/fuse_folder.h"
#include "tests/mainwindow/qt/during_a_wait.h"
#include "tests/mainwindow/qt/window_fixture.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

enum class Action { reRead, openFolder, changeDrive };
enum class Outcome { listsNothing, folderStays, driveError };

// Counts the paints of the window and the ticks of a timer that come during a wait.
class WaitWatcher : public QObject {
public:
    explicit WaitWatcher(QWidget& window) : window_(window) {
        window.installEventFilter(this);
        connect(&ticker_, &QTimer::timeout, this, [this] {
            if (windowWaiter().waiting()) {
                ++ticks;
                window_.update();
            }
        });
        ticker_.start(20);
    }
    int ticks = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && windowWaiter().waiting()) {
            ++paints;
        }
        return false;
    }

private:
    QWidget& window_;
    QTimer ticker_;
};

}  // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Outcome)

class FuseWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { working_ = std::make_unique<WorkingFolderScope>(folder_.root()); }
    void cleanup() {
        fixture_.window.reset();
        working_.reset();
    }

    // 20,000 files at 0.2 ms each: Dir1 and File1 read the folder three times in all.
    void slowFolderOpens() {
        FuseFolder fuse(20000);
        if (!fuse.whyNot().empty()) {
            QSKIP(qPrintable("no FUSE file system: " + QString::fromStdString(fuse.whyNot())));
        }
        QVERIFY(fuse.command("slow 200"));
        openWindow({"/", fuse.root()});
        form::MainForm& f = fixture_.form();
        QElapsedTimer opening;
        opening.start();

        f.Dir1.setPath(fuse.root());

        const qint64 took = opening.elapsed();
        QCOMPARE(f.Dir1.path(), fuse.root());
        QCOMPARE(f.File1.count(), 20000);
        QVERIFY(fixture_.widget<QPushButton>("Command1")->isEnabled());
        QVERIFY(fixture_.prompts().empty());
        qInfo("the slow folder of 20,000 files opened in %lld ms", static_cast<long long>(took));
    }

    void hangingCallIsGivenUpWithTheWindowAlive_data() {
        QTest::addColumn<QString>("setUp");  // commands to the file system
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("re-read hangs, Escape")
            << "stall readdir" << Action::reRead << true << Outcome::listsNothing;
        QTest::newRow("attribute read hangs, Escape")
            << "stall getxattr" << Action::reRead << true << Outcome::listsNothing;
        QTest::newRow("folder hangs, Escape")
            << "stall readdir" << Action::openFolder << true << Outcome::folderStays;
        QTest::newRow("drive does not open")
            << "stall opendir" << Action::changeDrive << false << Outcome::driveError;
        // It answers at once, then takes seconds: Escape during the read.
        QTest::newRow("drive reads slowly, Escape")
            << "slow 2000" << Action::changeDrive << true << Outcome::driveError;
    }
    void hangingCallIsGivenUpWithTheWindowAlive() {
        QFETCH(QString, setUp);
        QFETCH(Action, action);
        QFETCH(bool, escape);
        QFETCH(Outcome, outcome);
        FuseFolder fuse(500);
        if (!fuse.whyNot().empty()) {
            QSKIP(qPrintable("no FUSE file system: " + QString::fromStdString(fuse.whyNot())));
        }
        openWindow({"/", fuse.root()});
        form::MainForm& f = fixture_.form();
        f.Dir1.driveAnswerLimit = 500ms;
        if (action != Action::changeDrive) {
            f.Dir1.setPath(fuse.root());
            QCOMPARE(f.File1.count(), 500);
        }
        WaitWatcher watcher(*fixture_.window);
        DuringAWait giveUp([&] { QTest::keyClick(fixture_.window.get(), Qt::Key_Escape); },
                           escape ? 700ms : 60s);
        QVERIFY(fuse.command(setUp.toStdString()));

        switch (action) {
            case Action::reRead:
                f.oldname.userEdited("*.jp?");
                break;
            case Action::openFolder:
                f.Dir1.setPath(fuse.root() / "sub");
                break;
            case Action::changeDrive:
                f.Drive1.setDrive(fuse.root());
                break;
        }

        QCOMPARE(giveUp.ran(), escape);
        QVERIFY(watcher.ticks > 0);
        QVERIFY(watcher.paints > 0);
        switch (outcome) {
            case Outcome::listsNothing:
                QCOMPARE(f.File1.count(), 0);
                QVERIFY(!fixture_.widget<QPushButton>("Command1")->isEnabled());
                break;
            case Outcome::folderStays:
                QCOMPARE(f.Dir1.path(), fuse.root());
                QCOMPARE(f.File1.count(), 500);
                break;
            case Outcome::driveError:
                QCOMPARE(fixture_.prompts(), QStringList{QString::fromStdString(
                                                 "Ошибочка! Диск [" + fuse.root().native() + "]")});
                QCOMPARE(f.Drive1.drive(), fs::path("/"));
                QCOMPARE(f.Dir1.path(), folder_.root());
                break;
        }
    }

    // The share stops answering a call of the first file; the user gives the wait up. When it
    // answers again, no later call is made for that file (read-only, asked, is not set) nor
    // for the next, and what the report said holds, or a second box tells what became of it.
    void escapeDuringARunsCallThenTheShareAnswers_data() {
        QTest::addColumn<QString>("operation");  // of the share, that hangs
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<QString>("firstNameAfter");
        QTest::newRow("attribute read")
            << "getxattr"
            << QStringList{"Не удалось переименовать файлов: 1\n"
                           "img00000.jpg -> pix0.jpg: файловая система не ответила, ожидание "
                           "прервано"}
            << "img00000.jpg";
        QTest::newRow("rename")
            << "rename"
            << QStringList{"Неизвестно, переименованы ли файлы: 1\n"
                           "img00000.jpg -> pix0.jpg: файловая система не ответила, ожидание "
                           "прервано; что стало с файлом, программа сообщит, когда файловая "
                           "система ответит",
                           "Файловая система ответила после прерванного ожидания:\n"
                           "img00000.jpg -> pix0.jpg: переименован, атрибуты не заданы"}
            << "pix0.jpg";
    }
    void escapeDuringARunsCallThenTheShareAnswers() {
        QFETCH(QString, operation);
        QFETCH(QStringList, reports);
        QFETCH(QString, firstNameAfter);
        FuseFolder fuse(3);
        if (!fuse.whyNot().empty()) {
            QSKIP(qPrintable("no FUSE file system: " + QString::fromStdString(fuse.whyNot())));
        }
        openWindow({"/", fuse.root()});
        form::MainForm& f = fixture_.form();
        f.Dir1.setPath(fuse.root());
        QCOMPARE(f.File1.count(), 3);
        f.Check1.userClicked();
        QVERIFY(fuse.command("stall " + operation.toStdString()));
        DuringAWait escape([&] { QTest::keyClick(fixture_.window.get(), Qt::Key_Escape); }, 300ms);

        fixture_.widget<QPushButton>("Command1")->click();

        QVERIFY(escape.ran());
        QVERIFY(!f.renameRunning());
        QCOMPARE(fixture_.prompts(),
                 (QStringList{"Вы действительно хотите этого?", reports.front()}));

        QVERIFY(fuse.command("release"));
        QTRY_COMPARE(unfinishedWorkerTasks(), std::size_t{0});
        QCoreApplication::processEvents();

        QCOMPARE(fixture_.prompts(), QStringList{"Вы действительно хотите этого?"} + reports);
        const std::vector<std::string> expected = {firstNameAfter.toStdString(), "img00001.jpg",
                                                   "img00002.jpg"};
        std::vector<std::string> files;
        for (const std::string& name : namesIn(fuse.root())) {
            if (name != "sub") {
                files.push_back(name);
            }
        }
        std::vector<std::string> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(files, sorted);
        for (const std::string& name : expected) {
            QVERIFY2(::access((fuse.root() / name).c_str(), W_OK) == 0, name.c_str());
        }
    }

private:
    void openWindow(std::vector<fs::path> drives) {
        fixture_.create(std::move(drives));
        fixture_.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture_.window.get()));
    }

    TempFolder folder_;
    std::unique_ptr<WorkingFolderScope> working_;
    QtWindowFixture fixture_;
};

QTEST_MAIN(FuseWindowTest)
#include "fuse_window_test.moc"
