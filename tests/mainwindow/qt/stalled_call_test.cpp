// The window while a file-system call hangs: Escape gives the call up and no later call is
// made, Exit and the close box end the program, other input waits for its turn, and a drive
// that does not answer is reported as one that cannot be read.
#include <unistd.h>
#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "infowindows/qt/about_and_help.h"
#include "mainwindow/form/blocking_call.h"
#include "tests/mainwindow/qt/during_a_wait.h"
#include "tests/mainwindow/qt/window_fixture.h"
#include "tests/support/stalling.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

namespace {

using Call = StallingFileSystem::Call;
using namespace std::chrono_literals;

// What hangs when the program is ended.
enum class Hanging { runsAttributeRead, runsRename, reRead, folderRead };
enum class Ending { exitCommand, closeBox };

const std::vector<std::string> openFiles = {"img1.jpg", "img2.jpg", "img3.jpg"};

}  // namespace

Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Hanging)
Q_DECLARE_METATYPE(Ending)

class StalledCallTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        root_ = std::make_unique<TempFolder>();
        top_ = root_->root();
        for (const char* folder : {"open", "other", "drive"}) {
            fs::create_directory(top_ / folder);
        }
        for (const std::string& name : openFiles) {
            writeFile(top_ / "open" / name, name);
        }
        writeFile(top_ / "other/o1.jpg");
        working_ = std::make_unique<WorkingFolderScope>(top_ / "open");
        files_ = std::make_shared<StallingFileSystem>();
        folders_ = std::make_shared<StallingFolderSource>(
            std::vector<fs::path>{"/", top_ / "drive"}, files_);
        folderGate_ = std::make_unique<SharedGate>();
        fixture_.fileSystem = files_;
        fixture_.folders = folders_;
        fixture_.create();
        fixture_.window->show();
        QVERIFY(QTest::qWaitForWindowActive(fixture_.window.get()));
        // A wait that the test's action failed to end ends here, and the test fails on what
        // it then finds rather than by its time limit.
        deadline_ = std::make_unique<QTimer>();
        deadline_->setSingleShot(true);
        connect(deadline_.get(), &QTimer::timeout, this, [this] {
            files_->release();
            (*folderGate_)->open();
        });
        deadline_->start(20000);
    }
    void cleanup() {
        deadline_.reset();
        windowWaiter().setProcessEnd({});
        fixture_.window.reset();
        fixture_.fileSystem.reset();
        fixture_.folders.reset();
        // Every call left waiting goes on and ends before the folders go.
        files_->release();
        folderGate_.reset();
        QTRY_COMPARE_WITH_TIMEOUT(unfinishedWorkerTasks(), std::size_t{0}, 5000);
        folders_.reset();
        files_.reset();
        working_.reset();
        root_.reset();
    }

    // The file whose call did not answer is left as that call leaves it: no later call is
    // made for it and none for the files after it. The report says what is known; once the
    // call answers, a second box tells what became of the file.
    void escapeDuringARunsFileCallMakesNoLaterCall_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QStringList>("reports");  // the run's, then the late one
        QTest::addColumn<QStringList>("namesAfter");
        QTest::newRow("attribute read hangs")
            << Call::readAttributes
            << QStringList{"Не удалось переименовать файлов: 1\n"
                           "img1.jpg -> pix0.jpg: файловая система не ответила, ожидание "
                           "прервано"}
            << QStringList{"img1.jpg", "img2.jpg", "img3.jpg"};
        QTest::newRow("rename hangs")
            << Call::move
            << QStringList{"Неизвестно, переименованы ли файлы: 1\n"
                           "img1.jpg -> pix0.jpg: файловая система не ответила, ожидание "
                           "прервано; что стало с файлом, программа сообщит, когда файловая "
                           "система ответит",
                           "Файловая система ответила после прерванного ожидания:\n"
                           "img1.jpg -> pix0.jpg: переименован, атрибуты не заданы"}
            << QStringList{"img2.jpg", "img3.jpg", "pix0.jpg"};
    }
    void escapeDuringARunsFileCallMakesNoLaterCall() {
        QFETCH(Call, call);
        QFETCH(QStringList, reports);
        QFETCH(QStringList, namesAfter);
        form::MainForm& f = fixture_.form();
        f.Check1.userClicked();  // read-only: a later attribute call would show
        files_->stallNext(call);
        DuringAWait escape([&] { QTest::keyClick(fixture_.window.get(), Qt::Key_Escape); });

        fixture_.widget<QPushButton>("Command1")->click();

        QVERIFY(escape.ran());
        QVERIFY(!f.renameRunning());
        QCOMPARE(namesIn(top_ / "open"), openFiles);
        QCOMPARE(f.Label2.text(), std::string("0 из 0"));
        QCOMPARE(f.File1.count(), 3);
        QCOMPARE(fixture_.prompts(),
                 (QStringList{"Вы действительно хотите этого?", reports.front()}));
        QVERIFY(fixture_.window->isVisible());

        // The file system answers.
        files_->release();
        QTRY_COMPARE(unfinishedWorkerTasks(), std::size_t{0});
        QCoreApplication::processEvents();

        QCOMPARE(fixture_.prompts(), QStringList{"Вы действительно хотите этого?"} + reports);
        QStringList names;
        for (const std::string& name : namesIn(top_ / "open")) {
            names << QString::fromStdString(name);
        }
        QCOMPARE(names, namesAfter);
        for (const std::string& name : namesIn(top_ / "open")) {
            QVERIFY2(::access((top_ / "open" / name).c_str(), W_OK) == 0, name.c_str());
        }
    }

    void endingTheProgramDuringAHangingCallEndsItAtOnce_data() {
        QTest::addColumn<Hanging>("hanging");
        QTest::addColumn<Ending>("ending");
        QTest::newRow("Exit during a run's attribute read")
            << Hanging::runsAttributeRead << Ending::exitCommand;
        QTest::newRow("close box during a run's attribute read")
            << Hanging::runsAttributeRead << Ending::closeBox;
        // The rename may have changed the file: it has the limit to answer, then is abandoned.
        QTest::newRow("Exit during a run's rename") << Hanging::runsRename << Ending::exitCommand;
        QTest::newRow("close box during a run's rename") << Hanging::runsRename << Ending::closeBox;
        QTest::newRow("Exit during a re-read") << Hanging::reRead << Ending::exitCommand;
        QTest::newRow("close box during a folder read") << Hanging::folderRead << Ending::closeBox;
    }
    void endingTheProgramDuringAHangingCallEndsItAtOnce() {
        QFETCH(Hanging, hanging);
        QFETCH(Ending, ending);
        form::MainForm& f = fixture_.form();
        fixture_.window->menuItem("about")->trigger();
        const QPointer<QWidget> about = fixture_.window->infoWindows().about();
        QVERIFY(about);
        int ends = 0;
        bool windowsShownAtTheEnd = true;
        windowWaiter().setProcessEnd([&] {
            ++ends;
            windowsShownAtTheEnd = fixture_.window->isVisible() || (about && about->isVisible());
        });
        DuringAWait end([&] {
            if (ending == Ending::exitCommand) {
                fixture_.window->menuItem("ext")->trigger();
            } else {
                QCloseEvent close;
                QCoreApplication::sendEvent(fixture_.window->windowHandle(), &close);
            }
        });

        f.endingCallLimit = 200ms;
        switch (hanging) {
            case Hanging::runsAttributeRead:
            case Hanging::runsRename:
                files_->stallNext(hanging == Hanging::runsRename ? Call::move
                                                                 : Call::readAttributes);
                fixture_.widget<QPushButton>("Command1")->click();
                break;
            case Hanging::reRead:
                files_->stallNext(Call::hiddenCheck);
                f.oldname.userEdited("*.jp?");
                break;
            case Hanging::folderRead:
                hangFolderReads(top_ / "other");
                f.Dir1.setPath(top_ / "other");
                break;
        }

        QVERIFY(end.ran());
        QCOMPARE(ends, 1);
        QVERIFY(!windowsShownAtTheEnd);
        QVERIFY(!f.renameRunning());
        QCOMPARE(namesIn(top_ / "open"), openFiles);
        QCOMPARE(f.Dir1.path(), top_ / "open");
    }

    // A key and a click during a re-read reach nothing until it ends, then come in their
    // order: the run that the click starts takes the prefix with the key typed.
    void inputDuringAHangingReReadWaitsForItsTurn() {
        auto* newname1 = fixture_.widget<QLineEdit>("newname1");
        files_->stallNext(Call::hiddenCheck);
        QString prefixDuringTheWait;
        qsizetype boxesDuringTheWait = 99;
        DuringAWait input([&] {
            QTest::keyClick(newname1, Qt::Key_X);
            QTest::mouseClick(fixture_.widget<QPushButton>("Command1"), Qt::LeftButton);
            prefixDuringTheWait = newname1->text();
            boxesDuringTheWait = fixture_.prompts().size();
            files_->release();
        });

        fixture_.form().oldname.userEdited("*.jp?");

        QVERIFY(input.ran());
        QCOMPARE(prefixDuringTheWait, QStringLiteral("pix"));
        QCOMPARE(boxesDuringTheWait, 0);
        QCOMPARE(fixture_.prompts().size(), 0);
        QTRY_COMPARE(fixture_.prompts().size(), 1);
        QCOMPARE(namesIn(top_ / "open"),
                 (std::vector<std::string>{"pixx0.jpg", "pixx1.jpg", "pixx2.jpg"}));
    }

    // The list shows nothing rather than the names of the folder it showed before.
    void reReadGivenUpListsNothing() {
        form::MainForm& f = fixture_.form();
        QCOMPARE(f.File1.count(), 3);
        files_->stallNext(Call::hiddenCheck);
        DuringAWait escape(
            [&] { QTest::keyClick(fixture_.window->control("File1"), Qt::Key_Escape); });

        f.File1.setPath(top_ / "other");

        QVERIFY(escape.ran());
        QCOMPARE(f.File1.path(), top_ / "other");
        QCOMPARE(f.File1.count(), 0);
        QVERIFY(!fixture_.widget<QPushButton>("Command1")->isEnabled());
    }

    void driveThatDoesNotAnswerIsReportedAsUnreadable_data() {
        QTest::addColumn<bool>("opens");  // whether the drive answers its opening at all
        QTest::newRow("no answer within the limit") << false;
        QTest::newRow("Escape while it is read") << true;
    }
    void driveThatDoesNotAnswerIsReportedAsUnreadable() {
        QFETCH(bool, opens);
        form::MainForm& f = fixture_.form();
        const fs::path drive = top_ / "drive";
        f.Dir1.driveAnswerLimit = 100ms;
        hangFolderReads(drive, opens);
        DuringAWait escape(
            [&] { QTest::keyClick(fixture_.window->control("Dir1"), Qt::Key_Escape); }, 200ms);

        f.Drive1.setDrive(drive);

        QCOMPARE(escape.ran(), opens);
        QCOMPARE(fixture_.prompts(),
                 QStringList{QString::fromStdString("Ошибочка! Диск [" + drive.native() + "]")});
        QCOMPARE(fixture_.titles(), QStringList{"Что-то с дисками"});
        QCOMPARE(fixture_.styles(), QList<int>{16});
        QCOMPARE(f.Drive1.drive(), fs::path("/"));
        QCOMPARE(f.Dir1.path(), top_ / "open");
        QCOMPARE(f.File1.count(), 3);
    }

private:
    // Dir1's reads of the folder (or, unless it opens, its opening) wait at the gate.
    void hangFolderReads(const fs::path& folder, bool opens = true) {
        std::shared_ptr<Gate> gate = folderGate_->shared();
        folders_->setBefore(
            [gate, folder, opens](StallingFolderSource::Call call, const fs::path& read) {
                if (read != folder) {
                    return;
                }
                if (call == StallingFolderSource::Call::readFolder ||
                    (call == StallingFolderSource::Call::answers && !opens)) {
                    gate->pass();
                }
            });
    }

    std::unique_ptr<TempFolder> root_;
    fs::path top_;
    std::unique_ptr<WorkingFolderScope> working_;
    std::shared_ptr<StallingFileSystem> files_;
    std::shared_ptr<StallingFolderSource> folders_;
    std::unique_ptr<SharedGate> folderGate_;
    std::unique_ptr<QTimer> deadline_;
    QtWindowFixture fixture_;
};

QTEST_MAIN(StalledCallTest)
#include "stalled_call_test.moc"
