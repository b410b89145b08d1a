// The Rename button on real folders: confirmation, progress, results.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "check_box.h"
#include "controls/file_list.h"
#include "controls/folder_list.h"
#include "progress_label.h"
#include "window_fixture.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

class RenameButtonTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<WorkingFolder>();
        QVERIFY(folder_->isValid());
        path_ = folder_->path();
        for (const char* name : {"img10.jpg", "img2.jpg", "img1.jpg", "keep.png"}) {
            writeFile(path_ / name, name);
        }
        fixture_.create();
    }
    void cleanup() {
        fixture_.window.reset();
        folder_.reset();
    }

    void okRenamesTheListedFilesInTheListsOrder() {
        const MainWindowControls& c = fixture_.c();
        QVERIFY(c.Command1->isEnabled());
        QTest::mouseClick(c.Check1, Qt::LeftButton);
        QTest::mouseClick(c.Check3, Qt::LeftButton);

        QTest::mouseClick(c.Command1, Qt::LeftButton);

        expectBox(0, "Вы действительно хотите этого?", "Ответь!", 33);
        QCOMPARE(fixture_.messages->shown.size(), 1u);
        QCOMPARE(readFile(path_ / "pix0.jpg"), std::string("img1.jpg"));
        QCOMPARE(readFile(path_ / "pix1.jpg"), std::string("img2.jpg"));
        QCOMPARE(readFile(path_ / "pix2.jpg"), std::string("img10.jpg"));
        QCOMPARE(namesIn(path_),
                 (std::vector<std::string>{"keep.png", "pix0.jpg", "pix1.jpg", "pix2.jpg"}));
        struct stat info {};
        QCOMPARE(::stat((path_ / "pix0.jpg").c_str(), &info), 0);
        QCOMPARE(info.st_mode & 0222, 0u);
        char value[16] = {};
        const ssize_t length =
            ::getxattr((path_ / "pix0.jpg").c_str(), "user.DOSATTRIB", value, sizeof value);
        if (length >= 0) {
            QCOMPARE(std::string(value, static_cast<std::size_t>(length)), std::string("0x20"));
        }
        QCOMPARE(c.Label2->progressText(), QStringLiteral("3 из 3"));
        QCOMPARE(c.File1->count(), 3);
        QCOMPARE(c.File1->entry(0), fs::path("pix0.jpg"));
        QCOMPARE(c.newname2->text(), QStringLiteral("0"));
    }

    void progressIsShownAfterEveryFile() {
        const MainWindowControls& c = fixture_.c();
        QStringList seen;
        // A timer fires during the run's yields and reads what the label shows.
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            if (seen.isEmpty() || seen.back() != c.Label2->progressText()) {
                seen << c.Label2->progressText();
            }
        });
        probe.start(0);
        QTest::mouseClick(c.Command1, Qt::LeftButton);
        probe.stop();
        QCOMPARE(seen, (QStringList{"1 из 3", "2 из 3", "3 из 3"}));
    }

    void keysOnTheFocusedButtonStartTheRun_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keysOnTheFocusedButtonStartTheRun() {
        QFETCH(int, key);
        const MainWindowControls& c = fixture_.c();
        fixture_.window->show();
        QVERIFY(QTest::qWaitForWindowActive(fixture_.window.get()));
        c.Command1->setFocus();
        QVERIFY(c.Command1->hasFocus());
        fixture_.messages->answers = {2};
        QTest::keyClick(c.Command1, static_cast<Qt::Key>(key));
        QCOMPARE(fixture_.messages->shown.size(), 1u);
        expectBox(0, "Вы действительно хотите этого?", "Ответь!", 33);
    }

    void cancelTouchesNothing() {
        const MainWindowControls& c = fixture_.c();
        fixture_.messages->answers = {2};
        QTest::mouseClick(c.Command1, Qt::LeftButton);
        QCOMPARE(namesIn(path_),
                 (std::vector<std::string>{"img1.jpg", "img10.jpg", "img2.jpg", "keep.png"}));
        QCOMPARE(c.Label2->progressText(), QStringLiteral("0 из 0"));
    }

    void existingNameIsReportedAndBothFilesStay() {
        writeFile(path_ / "pix1.jpg", "bystander");
        const MainWindowControls& c = fixture_.c();
        c.File1->refresh();
        QCOMPARE(c.File1->count(), 4);  // img1, img2, img10, pix1

        QTest::mouseClick(c.Command1, Qt::LeftButton);

        QCOMPARE(readFile(path_ / "pix0.jpg"), std::string("img1.jpg"));
        QCOMPARE(readFile(path_ / "img2.jpg"), std::string("img2.jpg"));
        QCOMPARE(readFile(path_ / "pix2.jpg"), std::string("img10.jpg"));
        // The file that bore pix1.jpg is itself in the list and gets the last number.
        QCOMPARE(readFile(path_ / "pix3.jpg"), std::string("bystander"));
        QCOMPARE(namesIn(path_), (std::vector<std::string>{"img2.jpg", "keep.png", "pix0.jpg",
                                                           "pix2.jpg", "pix3.jpg"}));
        QCOMPARE(fixture_.messages->shown.size(), 2u);
        expectBox(1,
                  "Не удалось переименовать файлов: 1\n"
                  "img2.jpg -> pix1.jpg: файл с таким именем уже есть",
                  "Обшибочка вышла", 16);
    }

    void closingTheWindowDuringARunStopsAfterTheCurrentFile() {
        const MainWindowControls& c = fixture_.c();
        fixture_.window->show();
        QTimer::singleShot(0, fixture_.window.get(), [this] { fixture_.window->close(); });
        QTest::mouseClick(c.Command1, Qt::LeftButton);
        QCOMPARE(namesIn(path_),
                 (std::vector<std::string>{"img10.jpg", "img2.jpg", "keep.png", "pix0.jpg"}));
        QVERIFY(!fixture_.window->isVisible());
    }

private:
    void expectBox(std::size_t index, const char* prompt, const char* title, int style) {
        QVERIFY(fixture_.messages->shown.size() > index);
        const ShownMessage& box = fixture_.messages->shown[index];
        QCOMPARE(box.prompt, QString::fromUtf8(prompt));
        QCOMPARE(box.title, QString::fromUtf8(title));
        QCOMPARE(box.style, style);
    }

    std::unique_ptr<WorkingFolder> folder_;
    fs::path path_;
    WindowFixture fixture_;
};

QTEST_MAIN(RenameButtonTest)
#include "rename_button_test.moc"
