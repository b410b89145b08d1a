// The start-number field with the program's real message boxes on a real display: a box
// of the window's own that takes the activation is not a move of the focus.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "dialog_font.h"
#include "window_fixture.h"

using namespace bastrel;
using namespace bastrel::testing;

namespace {

// The real modal boxes, counted.
class CountedBoxes : public MessageBoxes {
public:
    explicit CountedBoxes(QWidget* owner) : real_(owner) {}
    int show(const QString& prompt, const QString& title, int style) override {
        prompts << prompt;
        return real_.show(prompt, title, style);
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
        QVERIFY(folder_.isValid());
        std::filesystem::current_path(folder_.path().toStdString());
    }

    void pastedValueThatCannotBeHeldShowsOneBox() {
        auto boxes = std::make_shared<CountedBoxes>(nullptr);
        MainWindowServices services;
        services.messages = boxes;
        services.drives = std::make_shared<FixedDrives>(std::vector<std::filesystem::path>{"/"});
        services.fileSystem = std::make_shared<LinuxFileSystem>();
        services.linkOpener = std::make_shared<RecordingOpener>();
        services.decimalSeparator = QStringLiteral(".");
        MainWindow window(std::move(services));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QLineEdit* field = window.controls().newname2;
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
    QTemporaryDir folder_;
};

QTEST_MAIN(RealBoxesTest)
#include "real_boxes_test.moc"
