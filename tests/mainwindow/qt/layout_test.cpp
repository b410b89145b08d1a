// The main window as it is built: controls, texts, places, lists, menu and focus.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <map>
#include <string_view>

#include "mainwindow/qt/progress_label.h"
#include "resources/bastrel_resources.h"
#include "tests/mainwindow/qt/window_fixture.h"
#include "tests/support/built_window.h"

using namespace bastrel;
using namespace bastrel::testing;

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { std::filesystem::current_path(folder_.root()); }
    void init() { fixture_.create(); }
    void cleanup() { fixture_.window.reset(); }

    void controlsArePlacedAsBuilt_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        const std::map<std::string_view, const char*> kinds = {
            {"Drive1", "bastrel::DriveListView"},  {"Dir1", "bastrel::FolderListView"},
            {"oldname", "bastrel::ComboBoxView"},  {"newname1", "bastrel::LineEditView"},
            {"newname2", "bastrel::LineEditView"}, {"newname3", "bastrel::ComboBoxView"},
            {"Label1", "bastrel::LabelView"},      {"Frame1", "bastrel::FrameView"},
            {"Check1", "bastrel::CheckBoxView"},   {"Check2", "bastrel::CheckBoxView"},
            {"Check3", "bastrel::CheckBoxView"},   {"Command1", "bastrel::PushButtonView"},
            {"Check4", "bastrel::CheckBoxView"},   {"File1", "bastrel::FileListView"},
        };
        for (const BuiltControl& built : builtControls) {
            if (built.name == "Label2") {
                continue;  // placed by its text: progressLabelKeepsItsRightEdge()
            }
            const QString name = QString::fromUtf8(built.name.data(), qsizetype(built.name.size()));
            QTest::newRow(qPrintable(name))
                << name << QString::fromLatin1(kinds.at(built.name))
                << QRect(built.left, built.top, built.width, built.height)
                << QString::fromUtf8(built.text.data(), qsizetype(built.text.size()));
        }
    }
    void controlsArePlacedAsBuilt() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        auto* control = fixture_.window->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
        if (name == "Label1") {
            // Grows to the right where the platform font needs it.
            QCOMPARE(control->pos(), geometry.topLeft());
            QVERIFY(control->width() >= geometry.width());
            QVERIFY(control->width() >= control->sizeHint().width());
        } else {
            QCOMPARE(control->geometry(), geometry);
        }
        QVERIFY(control->isEnabled() || name == "Command1");
        if (auto* line = qobject_cast<QLineEdit*>(control)) {
            QCOMPARE(line->text(), text);
        } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable()) {
            QCOMPARE(combo->currentText(), text);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QCOMPARE(button->text(), text);
        } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
            QCOMPARE(frame->title(), text);
        }
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            QCOMPARE(box->checkState(), Qt::Unchecked);
        }
    }

    void windowIsFixedWithItsCaptionAndClientSize() {
        MainWindow& window = *fixture_.window;
        QCOMPARE(window.objectName(), QStringLiteral("Form1"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Bastrel v 1.0"));
        QCOMPARE(window.centralWidget()->size(), QSize(345, 321));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags.testFlag(Qt::Tool));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!window.windowIcon().isNull());
    }

    void progressLabelKeepsItsRightEdge() {
        auto* label = fixture_.widget<ProgressLabel>("Label2");
        QCOMPARE(label->progressText(), QStringLiteral("0 из 0"));
        QCOMPARE(label->geometry().right() + 1, 169);
        QCOMPARE(label->geometry().top(), 192);
        const int shortWidth = label->width();
        label->setProgressText(QStringLiteral("125 из 300"));
        QTRY_VERIFY(label->width() > shortWidth);
        QVERIFY(label->width() >= label->sizeHint().width());
        QCOMPARE(label->geometry().right() + 1, 169);
    }

    void progressIsPaintedAtMostOnceAFrameButEndsOnTheLastText() {
        fixture_.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture_.window.get()));
        auto* label = fixture_.widget<ProgressLabel>("Label2");
        struct PaintedTexts : QObject {
            QStringList texts;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::Paint) {
                    texts << static_cast<QLabel*>(watched)->text();
                }
                return false;
            }
        } painted;
        label->installEventFilter(&painted);
        const int writes = 2000;
        for (int i = 1; i <= writes; ++i) {
            label->setProgressText(QString::number(i) + " из 2000");
            QCoreApplication::processEvents();
            QCOMPARE(label->progressText(), QString::number(i) + " из 2000");
        }
        QTRY_COMPARE(painted.texts.isEmpty() ? QString() : painted.texts.back(),
                     QStringLiteral("2000 из 2000"));
        QVERIFY(painted.texts.size() < writes / 2);
    }

    void listsHoldTheirEntriesInOrder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("oldname") << "oldname"
                                 << QStringList{"*.txt", "*.jpg", "*.html", "*.htm", "*.css",
                                                "*.js",  "*.vbs", "*.jpg",  "*.gif", "*.png",
                                                "*.bmp", "*.mp3", "*.mid",  "*.wav", "*.rar",
                                                "*.zip", "*.cab", "*.arj",  "*.*"};
        QTest::newRow("newname3") << "newname3"
                                  << QStringList{".txt", ".jpg", ".html", ".htm", ".css", ".js",
                                                 ".vbs", ".jpg", ".gif",  ".png", ".bmp", ".mp3",
                                                 ".mid", ".wav", ".rar",  ".zip", ".cab", ".arj"};
    }
    void listsHoldTheirEntriesInOrder() {
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        auto* box = fixture_.window->findChild<QComboBox*>(name);
        QVERIFY(box);
        QStringList actual;
        for (int i = 0; i < box->count(); ++i) {
            actual << box->itemText(i);
        }
        QCOMPARE(actual, entries);
    }

    // The chain down to the open folder shows open folders, its subfolders closed ones, both
    // the program's own pictures.
    void folderRowsCarryTheProgramsPictures() {
        for (const char* name : {"sub1", "sub2"}) {
            std::filesystem::create_directory(folder_.root() / name);
        }
        cleanup();
        init();
        const QImage open = openFolderPicture().toImage();
        const QImage closed = closedFolderPicture().toImage();
        QCOMPARE(open.size(), QSize(16, 16));
        QCOMPARE(closed.size(), QSize(16, 16));
        QVERIFY(open != closed);
        const auto kindOf = [&](const QImage& image) {
            const QImage shown = image.convertToFormat(open.format());
            return shown == open
                       ? QStringLiteral("open")
                       : (shown == closed ? QStringLiteral("closed") : QStringLiteral("other"));
        };

        const form::FolderList& rows = fixture_.form().Dir1;
        auto* dir1 = fixture_.widget<QListView>("Dir1");
        QStringList expected;
        QStringList shown;
        for (std::size_t row = 0; row < rows.rowCount(); ++row) {
            const QString text = QString::fromStdString(rows.rowText(row));
            expected << text + "=" + (rows.rowOpen(row) ? "open" : "closed");
            const QIcon icon =
                dir1->model()->index(int(row), 0).data(Qt::DecorationRole).value<QIcon>();
            shown << text + "=" + kindOf(icon.pixmap(16, 16).toImage());
        }
        QCOMPARE(shown, expected);
        const QString opened = QString::fromStdString(folder_.root().filename().string());
        QVERIFY(expected.contains(opened + "=open"));
        QCOMPARE(expected.mid(expected.size() - 2), (QStringList{"sub1=closed", "sub2=closed"}));
        for (const char* name : {"sub1", "sub2"}) {
            std::filesystem::remove(folder_.root() / name);
        }
    }

    void typedTextNotInTheListIsKept() {
        auto* box = fixture_.widget<QComboBox>("oldname");
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), "*.doc");
        QCOMPARE(box->currentText(), QStringLiteral("*.doc"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCOMPARE(box->count(), 19);
        QCOMPARE(box->currentText(), QStringLiteral("*.doc"));
    }

    void menuHoldsItsItems() {
        QMenu* menu = fixture_.window->menu();
        QCOMPARE(menu->objectName(), QStringLiteral("menu"));
        QCOMPARE(menu->title(), QStringLiteral("Меню"));
        QStringList items;
        for (QAction* action : menu->actions()) {
            items << action->objectName() + "=" + (action->isSeparator() ? "-" : action->text());
            QVERIFY(action->isEnabled());
            QVERIFY(!action->isCheckable());
            QVERIFY(action->shortcut().isEmpty());
        }
        QCOMPARE(items, (QStringList{"about=О программе", "hlp=Помощь", "q=-", "ext=Выход"}));
    }

    void tabCyclesInItsOrder() {
        writeFile(folder_.root() / "a.jpg");
        cleanup();
        init();
        MainWindow& window = *fixture_.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList cycle;
        for (const std::string_view name : tabCycleAround) {
            cycle << QString::fromUtf8(name.data(), qsizetype(name.size()));
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), cycle.front());
        for (qsizetype i = 1; i < cycle.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            // The editable combo boxes give the focus to their line edit.
            if (focused && focused->objectName().isEmpty()) {
                focused = focused->parentWidget();
            }
            QVERIFY(focused);
            QCOMPARE(focused->objectName(), cycle[i]);
        }
        std::filesystem::remove(folder_.root() / "a.jpg");
    }

    void focusStartsOnTheDriveListWhenNoFileMatches() {
        MainWindow& window = *fixture_.window;
        QVERIFY(!fixture_.widget<QPushButton>("Command1")->isEnabled());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), fixture_.window->control("Drive1"));
    }

private:
    TempFolder folder_;
    QtWindowFixture fixture_;
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
