#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <memory>

#include "infowindows/qt/about_and_help.h"
#include "resources/bastrel_resources.h"
#include "tests/infowindows/qt/which_window.h"
#include "tests/support/recording_link_opener.h"

namespace {

enum class Gesture { Click, RightClick, TwoClicks, DoubleClick, PressInsideReleaseOutside };

QPlainTextEdit* textBoxOf(QWidget* window) {
    return window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
}

QPoint centreInWindow(QWidget* window, const QString& control) {
    if (control.isEmpty()) {
        return {2, 2};  // the window's margin, outside every control
    }
    auto* widget = window->findChild<QWidget*>(control);
    return widget->mapTo(window, widget->rect().center());
}

void deleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

Q_DECLARE_METATYPE(Gesture)

// QWidget::isActiveWindow(), and so QTest::qWaitForWindowActive(), counts a tool window as active
// while its owner is and the other way round; the tests wait for QApplication::activeWindow().
class InfoWindowBehaviourTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> owner_;
    QLineEdit* ownerField_ = nullptr;
    bastrel::testing::RecordingLinkOpener opener_;
    bastrel::InfoWindows* windows_ = nullptr;

    QWidget* open(Which which) { return showWindow(*windows_, which); }

    QWidget* current(Which which) const {
        return which == Which::About ? windows_->about() : windows_->help();
    }

    static void addWindowColumn() {
        QTest::addColumn<Which>("which");
        QTest::newRow("about") << Which::About;
        QTest::newRow("help") << Which::Help;
    }

    // Scrolls the text box to its end and puts the caret there.
    static void scrollToEnd(QPlainTextEdit* box) {
        box->moveCursor(QTextCursor::End);
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    }

private slots:
    void init() {
        opener_.opened.clear();
        owner_ = std::make_unique<QWidget>();
        owner_->resize(345, 321);
        ownerField_ = new QLineEdit(owner_.get());
        windows_ = new bastrel::InfoWindows(owner_.get(), opener_);
        owner_->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner_.get()));
    }
    void cleanup() { owner_.reset(); }

    void focusIsInTheTextBoxOnOpening_data() { addWindowColumn(); }
    void focusIsInTheTextBoxOnOpening() {
        QFETCH(Which, which);
        QWidget* window = open(which);
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QCOMPARE(QApplication::focusWidget(), textBoxOf(window));
    }

    void keysLeaveFocusAndTextAlone_data() {
        QTest::addColumn<Which>("which");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const QList<std::pair<const char*, Which>> windows = {{"about", Which::About},
                                                              {"help", Which::Help}};
        const QList<std::tuple<const char*, Qt::Key, Qt::KeyboardModifiers>> keys = {
            {"Tab", Qt::Key_Tab, Qt::NoModifier},
            {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
            {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
            {"Enter", Qt::Key_Return, Qt::NoModifier},
            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
            {"Escape", Qt::Key_Escape, Qt::NoModifier},
        };
        for (const auto& [windowName, which] : windows) {
            for (const auto& [keyName, key, modifiers] : keys) {
                QTest::addRow("%s %s", windowName, keyName)
                    << which << int(key) << int(modifiers.toInt());
            }
        }
    }
    void keysLeaveFocusAndTextAlone() {
        QFETCH(Which, which);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QWidget* window = open(which);
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QPlainTextEdit* box = textBoxOf(window);
        const QString text = box->toPlainText();

        QTest::keyClick(window->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QVERIFY(window->isVisible());
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(current(which), window);
    }

    void typingLeavesTheTextUnchanged_data() { addWindowColumn(); }
    void typingLeavesTheTextUnchanged() {
        QFETCH(Which, which);
        QWidget* window = open(which);
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QPlainTextEdit* box = textBoxOf(window);
        const QString text = box->toPlainText();
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));

        QTest::keyClicks(box, QStringLiteral("typed words"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);

        QCOMPARE(box->toPlainText(), text);
    }

    void textCanBeSelectedAndCopied_data() { addWindowColumn(); }
    void textCanBeSelectedAndCopied() {
        QFETCH(Which, which);
        QWidget* window = open(which);
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QPlainTextEdit* box = textBoxOf(window);
        QGuiApplication::clipboard()->clear();

        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);

        QCOMPARE(QGuiApplication::clipboard()->text(), box->toPlainText());
    }

    void choosingAgainShowsTheSameWindowUnchanged_data() { addWindowColumn(); }
    void choosingAgainShowsTheSameWindowUnchanged() {
        QFETCH(Which, which);
        QWidget* first = open(which);
        QPlainTextEdit* box = textBoxOf(first);
        scrollToEnd(box);
        const int scrolled = box->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);

        QWidget* second = open(which);

        QCOMPARE(second, first);
        QCOMPARE(owner_->findChildren<QWidget*>(first->objectName()).size(), 1);
        QCOMPARE(box->verticalScrollBar()->value(), scrolled);
        QVERIFY(second->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), second);
    }

    void closingUnloadsAndReopeningStartsAtTheTop_data() { addWindowColumn(); }
    void closingUnloadsAndReopeningStartsAtTheTop() {
        QFETCH(Which, which);
        QPointer<QWidget> first = open(which);
        QString text = textBoxOf(first)->toPlainText();
        scrollToEnd(textBoxOf(first));
        QVERIFY(textBoxOf(first)->verticalScrollBar()->value() > 0);

        QVERIFY(first->close());
        deleteClosedWindows();
        QVERIFY(first.isNull());
        QCOMPARE(current(which), nullptr);

        QWidget* again = open(which);
        QVERIFY(again);
        QPlainTextEdit* box = textBoxOf(again);
        QCOMPARE(box->verticalScrollBar()->value(), 0);
        QCOMPARE(box->textCursor().position(), 0);
        QCOMPARE(box->toPlainText(), text);
        QTRY_COMPARE(QApplication::activeWindow(), again);
        QCOMPARE(QApplication::focusWidget(), box);
    }

    void clicks_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<int>("opens");
        QTest::newRow("click on the link") << "Label1" << Gesture::Click << 1;
        QTest::newRow("two clicks on the link") << "Label1" << Gesture::TwoClicks << 2;
        QTest::newRow("double click on the link") << "Label1" << Gesture::DoubleClick << 1;
        QTest::newRow("right click on the link") << "Label1" << Gesture::RightClick << 0;
        QTest::newRow("press on the link, release off it")
            << "Label1" << Gesture::PressInsideReleaseOutside << 0;
        QTest::newRow("click on the logo") << "Image1" << Gesture::Click << 0;
        QTest::newRow("double click on the logo") << "Image1" << Gesture::DoubleClick << 0;
        QTest::newRow("click on the text") << "Text1" << Gesture::Click << 0;
        QTest::newRow("double click on the text") << "Text1" << Gesture::DoubleClick << 0;
        QTest::newRow("click on the background") << "" << Gesture::Click << 0;
    }
    void clicks() {
        QFETCH(QString, control);
        QFETCH(Gesture, gesture);
        QFETCH(int, opens);
        QWidget* window = open(Which::About);
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QVERIFY(control.isEmpty() || window->findChild<QWidget*>(control));
        QWindow* handle = window->windowHandle();
        const QPoint at = centreInWindow(window, control);

        switch (gesture) {
            case Gesture::Click:
                QTest::mouseClick(handle, Qt::LeftButton, {}, at);
                break;
            case Gesture::RightClick:
                QTest::mouseClick(handle, Qt::RightButton, {}, at);
                break;
            case Gesture::TwoClicks:
                QTest::mouseClick(handle, Qt::LeftButton, {}, at);
                QTest::mouseClick(handle, Qt::LeftButton, {}, at);
                break;
            case Gesture::DoubleClick:
                QTest::mouseDClick(handle, Qt::LeftButton, {}, at);
                break;
            case Gesture::PressInsideReleaseOutside: {
                const QPoint outside = centreInWindow(window, QStringLiteral("Text1"));
                QTest::mousePress(handle, Qt::LeftButton, {}, at);
                QTest::mouseMove(handle, outside);
                QTest::mouseRelease(handle, Qt::LeftButton, {}, outside);
                break;
            }
        }

        QCOMPARE(opener_.opened.size(), opens);
        for (const std::string& address : opener_.opened) {
            QCOMPARE(QString::fromStdString(address), bastrel::webAddress());
        }
        QCOMPARE(windows_->about(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(QApplication::focusWidget(), textBoxOf(window));
    }

    void ownerStaysUsableWithBothWindowsOpen() {
        QWidget* about = open(Which::About);
        QWidget* help = open(Which::Help);
        QTRY_COMPARE(QApplication::activeWindow(), help);

        owner_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), owner_.get());
        const QPoint field = ownerField_->mapTo(owner_.get(), ownerField_->rect().center());
        QTest::mouseClick(owner_->windowHandle(), Qt::LeftButton, {}, field);
        for (const char key : {'o', 'k'}) {
            QTest::keyClick(owner_->windowHandle(), key);
        }

        QCOMPARE(ownerField_->text(), QStringLiteral("ok"));
        QVERIFY(about->isVisible());
        QVERIFY(help->isVisible());
    }

    void closeAllUnloadsBothWindows() {
        QPointer<QWidget> about = open(Which::About);
        QPointer<QWidget> help = open(Which::Help);

        windows_->closeAll();
        deleteClosedWindows();

        QVERIFY(about.isNull());
        QVERIFY(help.isNull());
        QCOMPARE(windows_->about(), nullptr);
        QCOMPARE(windows_->help(), nullptr);
    }

    void windowsGoAwayWithTheirOwner() {
        QPointer<QWidget> about = open(Which::About);
        QPointer<QWidget> help = open(Which::Help);

        owner_.reset();

        QVERIFY(about.isNull());
        QVERIFY(help.isNull());
    }
};

QTEST_MAIN(InfoWindowBehaviourTest)
#include "info_window_behaviour_test.moc"
