// What the user does while a rename run yields to the event loop: start a second run,
// open another folder, narrow the list, end the program. Each ends in one defined state,
// and no file outside the folder that the window shows is ever touched.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "controls/file_list.h"
#include "controls/folder_list.h"
#include "progress_label.h"
#include "window_fixture.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

namespace {

enum class DuringYield { secondRun, otherFolder, narrowerPattern, exitCommand, closeBox };

// Every file below the root as "folder/name=content", sorted.
QStringList treeOf(const fs::path& root) {
    QStringList tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            tree << QString::fromStdString(entry.path().lexically_relative(root).native() + "=" +
                                           readFile(entry.path()));
        }
    }
    tree.sort();
    return tree;
}

QStringList entriesOf(const FileList& list) {
    QStringList entries;
    for (std::int64_t i = 0; i < list.count(); ++i) {
        entries << QString::fromStdString(list.entry(i).native());
    }
    return entries;
}

}  // namespace

Q_DECLARE_METATYPE(DuringYield)

class ConcurrencyTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        const fs::path root = root_->path().toStdString();
        for (const char* folder : {"open", "other", "elsewhere"}) {
            fs::create_directory(root / folder);
        }
        writeFile(root / "open/img1.jpg", "open 1");
        writeFile(root / "open/img2.jpg", "open 2");
        writeFile(root / "open/img3.jpg", "open 3");
        writeFile(root / "open/keep.png", "open keep");
        // Names the open folder has too: a run that kept its old names or its old folder
        // after the folder changed would rename the wrong files.
        writeFile(root / "other/img2.jpg", "other 2");
        writeFile(root / "other/img3.jpg", "other 3");
        writeFile(root / "other/o1.jpg", "other o1");
        writeFile(root / "elsewhere/img1.jpg", "elsewhere 1");
        fs::current_path(root / "open");
        fixture_.create();
        fixture_.window->show();
    }
    void cleanup() {
        fixture_.window.reset();
        fs::current_path(fs::temp_directory_path());
        root_.reset();
    }

    void actionDuringAYieldEndsInOneDefinedState_data() {
        QTest::addColumn<DuringYield>("action");
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<bool>("visible");

        const QStringList untouchedElsewhere = {"elsewhere/img1.jpg=elsewhere 1",
                                                "other/img2.jpg=other 2", "other/img3.jpg=other 3",
                                                "other/o1.jpg=other o1"};
        const QStringList stoppedAfterTheFirstFile =
            QStringList{"open/img2.jpg=open 2", "open/img3.jpg=open 3", "open/keep.png=open keep",
                        "open/pix0.jpg=open 1"} +
            untouchedElsewhere;

        // The second run takes the list as it still shows the old names, so its first
        // entry is gone; its refresh gives the first run the new names to go on with.
        QTest::newRow("second run")
            << DuringYield::secondRun
            << QStringList{"open/in1.jpg=open 2", "open/keep.png=open keep",
                           "open/pix1.jpg=open 3", "open/pix2.jpg=open 1"} +
                   untouchedElsewhere
            << QStringLiteral("3 из 3") << QStringList{"in1.jpg", "pix1.jpg", "pix2.jpg"}
            << QStringList{"Не удалось переименовать файлов: 1\n"
                           "img1.jpg -> in0.jpg: файл не найден"}
            << true;
        // The remaining positions are taken from the other folder's list, in that folder.
        QTest::newRow("other folder")
            << DuringYield::otherFolder
            << QStringList{"elsewhere/img1.jpg=elsewhere 1", "open/img2.jpg=open 2",
                           "open/img3.jpg=open 3",           "open/keep.png=open keep",
                           "open/pix0.jpg=open 1",           "other/img2.jpg=other 2",
                           "other/pix1.jpg=other 3",         "other/pix2.jpg=other o1"}
            << QStringLiteral("3 из 3") << QStringList{"img2.jpg", "pix1.jpg", "pix2.jpg"}
            << QStringList{} << true;
        // The list holds one entry now: the positions past it name no file.
        QTest::newRow("narrower pattern")
            << DuringYield::narrowerPattern << stoppedAfterTheFirstFile << QStringLiteral("3 из 3")
            << QStringList{"img3.jpg"} << QStringList{} << true;
        QTest::newRow("exit command")
            << DuringYield::exitCommand << stoppedAfterTheFirstFile << QStringLiteral("1 из 3")
            << QStringList{"img1.jpg", "img2.jpg", "img3.jpg"} << QStringList{} << false;
        QTest::newRow("close box")
            << DuringYield::closeBox << stoppedAfterTheFirstFile << QStringLiteral("1 из 3")
            << QStringList{"img1.jpg", "img2.jpg", "img3.jpg"} << QStringList{} << false;
    }

    void actionDuringAYieldEndsInOneDefinedState() {
        QFETCH(DuringYield, action);
        QFETCH(QStringList, tree);
        QFETCH(QString, label);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, reports);
        QFETCH(bool, visible);
        const MainWindowControls& c = fixture_.c();
        const fs::path root = root_->path().toStdString();
        QCOMPARE(entriesOf(*c.File1), (QStringList{"img1.jpg", "img2.jpg", "img3.jpg"}));
        int fired = 0;
        // Fires inside the run's first yield, after its first file.
        QTimer::singleShot(0, fixture_.window.get(), [&] {
            ++fired;
            switch (action) {
                case DuringYield::secondRun:
                    c.newname1->setText("in");
                    c.Command1->click();
                    break;
                case DuringYield::otherFolder:
                    c.Dir1->setPath(root / "other");
                    break;
                case DuringYield::narrowerPattern:
                    c.oldname->setEditText("img3*");
                    break;
                case DuringYield::exitCommand:
                    c.ext->trigger();
                    break;
                case DuringYield::closeBox:
                    fixture_.window->close();
                    break;
            }
        });

        c.Command1->click();

        QCOMPARE(fired, 1);
        QVERIFY(!fixture_.window->renameRunning());
        tree.sort();
        QCOMPARE(treeOf(root), tree);
        QCOMPARE(c.Label2->progressText(), label);
        QCOMPARE(entriesOf(*c.File1), listed);
        QStringList shownReports;
        for (const ShownMessage& box : fixture_.messages->shown) {
            if (box.title == QStringLiteral("Обшибочка вышла")) {
                QCOMPARE(box.style, 16);
                shownReports << box.prompt;
            } else {
                QCOMPARE(box.prompt, QStringLiteral("Вы действительно хотите этого?"));
            }
        }
        QCOMPARE(shownReports, reports);
        QCOMPARE(fixture_.window->isVisible(), visible);
    }

private:
    std::unique_ptr<QTemporaryDir> root_;
    WindowFixture fixture_;
};

QTEST_MAIN(ConcurrencyTest)
#include "concurrency_test.moc"
