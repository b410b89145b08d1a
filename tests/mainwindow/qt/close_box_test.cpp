// The main window's close box ends the program: the event loop returns, idle, with the
// information windows open, in the middle of a rename run and while a call hangs. The close
// comes to the window's platform window, as the window system sends it.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "infowindows/qt/about_and_help.h"
#include "mainwindow/form/blocking_call.h"
#include "mainwindow/qt/progress_label.h"
#include "tests/mainwindow/qt/during_a_wait.h"
#include "tests/mainwindow/qt/window_fixture.h"
#include "tests/support/stalling.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

namespace {

enum class Moment { idle, duringARun, duringAHangingCall };

constexpr int fileCount = 50;

void closeByTheBox(QWidget& window) {
    QCloseEvent close;
    QCoreApplication::sendEvent(window.windowHandle(), &close);
}

}  // namespace

Q_DECLARE_METATYPE(Moment)

class CloseBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<TempFolder>();
        for (int i = 0; i < fileCount; ++i) {
            writeFile(folder_->root() / ("f" + std::to_string(i) + ".jpg"));
        }
        working_ = std::make_unique<WorkingFolderScope>(folder_->root());
        files_ = std::make_shared<StallingFileSystem>();
        fixture_.fileSystem = files_;
        fixture_.create();
        fixture_.window->show();
        QVERIFY(QTest::qWaitForWindowActive(fixture_.window.get()));
    }
    void cleanup() {
        windowWaiter().setProcessEnd({});
        fixture_.window.reset();
        // A call left waiting goes on and ends before its folder goes.
        files_->release();
        QTRY_COMPARE_WITH_TIMEOUT(unfinishedWorkerTasks(), std::size_t{0}, 5000);
        files_.reset();
        fixture_.fileSystem.reset();
        working_.reset();
        folder_.reset();
    }

    void closeBoxEndsTheEventLoop_data() {
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<bool>("about");
        QTest::addColumn<bool>("help");
        QTest::newRow("idle") << Moment::idle << false << false;
        QTest::newRow("idle, About open") << Moment::idle << true << false;
        QTest::newRow("idle, Help open") << Moment::idle << false << true;
        QTest::newRow("idle, both open") << Moment::idle << true << true;
        QTest::newRow("during a run, About open") << Moment::duringARun << true << false;
        QTest::newRow("while a call hangs, both open")
            << Moment::duringAHangingCall << true << true;
    }
    void closeBoxEndsTheEventLoop() {
        QFETCH(Moment, moment);
        QFETCH(bool, about);
        QFETCH(bool, help);
        form::MainForm& f = fixture_.form();
        f.oldname.userEdited("*.jpg");
        QCOMPARE(f.File1.count(), fileCount);
        if (about) {
            fixture_.window->menuItem("about")->trigger();
        }
        if (help) {
            fixture_.window->menuItem("hlp")->trigger();
        }
        const QPointer<QWidget> aboutWindow = fixture_.window->infoWindows().about();
        const QPointer<QWidget> helpWindow = fixture_.window->infoWindows().help();
        QCOMPARE(aboutWindow && aboutWindow->isVisible(), about);
        QCOMPARE(helpWindow && helpWindow->isVisible(), help);
        int processEnds = 0;
        windowWaiter().setProcessEnd([&] { ++processEnds; });
        auto* command1 = fixture_.widget<QPushButton>("Command1");

        // The close comes when the event loop runs: at once, in the yield after the run's
        // tenth file, or while the run's first rename hangs.
        const std::string tenthFileDone = "10 из " + std::to_string(fileCount);
        bool closedDuringTheRun = false;
        QTimer afterEachFile;
        connect(&afterEachFile, &QTimer::timeout, this, [&] {
            if (f.renameRunning() && !closedDuringTheRun && f.Label2.text() == tenthFileDone) {
                closedDuringTheRun = true;
                closeByTheBox(*fixture_.window);
            }
        });
        DuringAWait whileHanging([&] { closeByTheBox(*fixture_.window); });
        QTimer::singleShot(0, this, [&] {
            switch (moment) {
                case Moment::idle:
                    closeByTheBox(*fixture_.window);
                    break;
                case Moment::duringARun:
                    afterEachFile.start(0);
                    command1->click();
                    break;
                case Moment::duringAHangingCall:
                    // The rename that hangs is given up once it has not answered for this.
                    f.endingCallLimit = std::chrono::milliseconds(200);
                    files_->stallNext(StallingFileSystem::Call::move);
                    command1->click();
                    break;
            }
        });
        bool loopStillRan = false;
        QTimer::singleShot(10000, this, [&] {
            loopStillRan = true;
            files_->release();  // a wait that the close did not end ends now
            QCoreApplication::exit(1);
        });

        const int code = QApplication::exec();

        QVERIFY(!loopStillRan);
        QCOMPARE(code, 0);
        QVERIFY(!fixture_.window->isVisible());
        QVERIFY(!aboutWindow || !aboutWindow->isVisible());
        QVERIFY(!helpWindow || !helpWindow->isVisible());
        QVERIFY(!f.renameRunning());
        QCOMPARE(processEnds, moment == Moment::duringAHangingCall ? 1 : 0);
        // The run stops between two files.
        const std::vector<std::string> names = namesIn(folder_->root());
        const auto renamed = std::count_if(
            names.begin(), names.end(), [](const std::string& n) { return n.starts_with("pix"); });
        QCOMPARE(static_cast<int>(renamed), moment == Moment::duringARun ? 10 : 0);
        if (moment == Moment::duringARun) {
            QCOMPARE(f.Label2.text(), tenthFileDone);
            QCOMPARE(fixture_.widget<ProgressLabel>("Label2")->progressText(),
                     QStringLiteral("10 из %1").arg(fileCount));
        }
    }

private:
    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<WorkingFolderScope> working_;
    std::shared_ptr<StallingFileSystem> files_;
    QtWindowFixture fixture_;
};

QTEST_MAIN(CloseBoxTest)
#include "close_box_test.moc"
