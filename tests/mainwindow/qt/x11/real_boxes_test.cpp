// The start-number field with the program's real message boxes on a real display: a box
// of the window's own that takes the activation is not a move of the focus.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "mainwindow/qt/message_boxes.h"
#include "tests/mainwindow/qt/window_fixture.h"
#include "toolkit/qt/dialog_font.h"

using namespace bastrel;
using namespace bastrel::testing;

namespace {

// The real modal boxes, counted.
class CountedBoxes : public MessageBoxes {
public:
    explicit CountedBoxes(QWidget* owner) : real_(owner) {}
    MessageAnswer messageBox(std::string_view prompt, std::string_view title,
                             MessageStyle style) override {
        prompts << QString::fromUtf8(prompt.data(), static_cast<qsizetype>(prompt.size()));
        return real_.messageBox(prompt, title, style);
    }
    QStringList prompts;

private:
    ModalMessageBoxes real_;
};

}  // namespace

class RealBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useDialogFont();
        std::filesystem::current_path(folder_.root());
    }

    void pastedValueThatCannotBeHeldShowsOneBox() {
        auto boxes = std::make_shared<CountedBoxes>(nullptr);
        form::FormServices services;
        services.messages = boxes;
        auto fileSystem = std::make_shared<LinuxFileSystem>();
        services.folders = std::make_shared<LinuxFolderSource>(
            std::make_shared<FixedDrives>(std::vector<std::filesystem::path>{"/"}), fileSystem);
        services.fileSystem = fileSystem;
        services.linkOpener = std::make_shared<RecordingLinkOpener>();
        MainWindow window(std::move(services));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* field = qobject_cast<QLineEdit*>(window.control("newname2"));
        field->setFocus();
        QVERIFY(field->hasFocus());

        // Answers every box that comes, for as long as the test runs.
        int answered = 0;
        QTimer answerer;
        connect(&answerer, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr && box->isVisible()) {
                ++answered;
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        answerer.start(50);
        QGuiApplication::clipboard()->setText(QStringLiteral("1e400"));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::qWait(500);
        answerer.stop();

        QCOMPARE(boxes->prompts, QStringList{QStringLiteral("Ошибка Переполнение 6")});
        QCOMPARE(answered, 1);
    }

private:
    TempFolder folder_;
};

QTEST_MAIN(RealBoxesTest)
#include "real_boxes_test.moc"
