#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

#include "infowindows/qt/about_and_help.h"
#include "resources/bastrel_resources.h"
#include "tests/infowindows/qt/which_window.h"
#include "tests/support/recording_link_opener.h"

class InfoWindowLayoutTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> owner_;
    bastrel::testing::RecordingLinkOpener opener_;
    bastrel::InfoWindows* windows_ = nullptr;

    QWidget* open(Which which) { return showWindow(*windows_, which); }

    QWidget* openAbout() { return open(Which::About); }

private slots:
    void init() {
        owner_ = std::make_unique<QWidget>();
        new QLineEdit(owner_.get());
        windows_ = new bastrel::InfoWindows(owner_.get(), opener_);
        owner_->show();
    }
    void cleanup() { owner_.reset(); }

    void frame_data() {
        QTest::addColumn<Which>("which");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("clientSize");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("about") << Which::About << "Form2"
                               << "О программе" << QSize(313, 201)
                               << QStringList{"Text1", "Label1", "Image1"};
        QTest::newRow("help") << Which::Help << "Form3"
                              << "Помощь" << QSize(305, 305) << QStringList{"Text1"};
    }
    void frame() {
        QFETCH(Which, which);
        QFETCH(QString, objectName);
        QFETCH(QString, caption);
        QFETCH(QSize, clientSize);
        QFETCH(QStringList, controls);
        QWidget* window = open(which);
        QVERIFY(window);
        QCOMPARE(window->objectName(), objectName);
        QCOMPARE(window->windowTitle(), caption);
        QVERIFY(window->isWindow());
        QCOMPARE(window->parentWidget(), owner_.get());
        QCOMPARE(window->size(), clientSize);
        QCOMPARE(window->minimumSize(), clientSize);
        QCOMPARE(window->maximumSize(), clientSize);
        QCOMPARE(window->windowModality(), Qt::NonModal);

        const Qt::WindowFlags flags = window->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

        QStringList names;
        for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            names.append(child->objectName());
        }
        names.sort();
        controls.sort();
        QCOMPARE(names, controls);
    }

    void controlGeometry_data() {
        QTest::addColumn<Which>("which");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("about Text1") << Which::About << "Text1" << QRect(8, 56, 297, 137);
        QTest::newRow("about Label1") << Which::About << "Label1" << QRect(112, 16, 193, 25);
        QTest::newRow("about Image1") << Which::About << "Image1" << QRect(8, 8, 102, 43);
        QTest::newRow("help Text1") << Which::Help << "Text1" << QRect(8, 8, 289, 289);
    }
    void controlGeometry() {
        QFETCH(Which, which);
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        auto* widget = open(which)->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        QVERIFY(widget->isVisible());
    }

    void textBox_data() {
        QTest::addColumn<Which>("which");
        QTest::addColumn<QString>("text");
        QTest::newRow("about") << Which::About << bastrel::aboutText();
        QTest::newRow("help") << Which::Help << bastrel::helpText();
    }
    void textBox() {
        QFETCH(Which, which);
        QFETCH(QString, text);
        auto* box = open(which)->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        QVERIFY(box);
        // The box shows each CR LF as one line break.
        QCOMPARE(box->toPlainText(),
                 QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(box->isReadOnly());
        QVERIFY(!box->textInteractionFlags().testFlag(Qt::TextEditable));
        QVERIFY(box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QVERIFY(box->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(box->focusPolicy() & Qt::TabFocus);
    }

    void link() {
        auto* label = openAbout()->findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(label);
        QCOMPARE(label->text(), bastrel::webAddress());
        QVERIFY(label->text().startsWith(QStringLiteral("http")));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(label->alignment().testFlag(Qt::AlignHCenter));
        QCOMPARE(label->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(label->font().pointSize(), 12);
        QCOMPARE(label->font().weight(), QFont::Normal);
        QVERIFY(label->font().underline());
        QCOMPARE(label->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(label->cursor().hotSpot(), QPoint(12, 1));
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }

    void logo() {
        auto* image = openAbout()->findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(image);
        QCOMPARE(image->frameWidth(), 1);
        QCOMPARE(image->contentsRect(), QRect(1, 1, 100, 41));
        QVERIFY(!image->hasScaledContents());
        QCOMPARE(image->pixmap().toImage(), bastrel::logoPixmap().toImage());
        QCOMPARE(image->focusPolicy(), Qt::NoFocus);
    }

    void logoIsDrawnAtItsNaturalSizeInsideTheBorder() {
        QWidget* window = openAbout();
        auto* image = window->findChild<QLabel*>(QStringLiteral("Image1"));
        const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage logo = bastrel::logoPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(102, 43));
        QCOMPARE(shown.copy(1, 1, 100, 41), logo);
        const QRgb border = image->palette().color(QPalette::WindowText).rgb();
        QCOMPARE(shown.pixel(0, 0), border);
        QCOMPARE(shown.pixel(101, 42), border);
        QCOMPARE(shown.pixel(50, 0), border);
    }
};

QTEST_MAIN(InfoWindowLayoutTest)
#include "info_window_layout_test.moc"
