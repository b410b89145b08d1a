// The start-number field rewrites its text after every edit and on losing the focus.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "start_number_field.h"
#include "window_fixture.h"

using namespace bastrel;
using namespace bastrel::testing;

class StartNumberTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        std::filesystem::current_path(folder_.path().toStdString());
    }
    void cleanup() { fixture_.window.reset(); }

    void pastedTextIsRewritten_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        const auto row = [](const char* name, const char* separator, const char* pasted,
                            const char* shown) {
            QTest::newRow(name) << QString::fromUtf8(separator) << QString::fromUtf8(pasted)
                                << QString::fromUtf8(shown);
        };
        row("leading zero", ".", "05", "5");
        row("leading zeros", ".", "007", "7");
        row("letter after", ".", "12a", "12");
        row("letter before", ".", "a12", "0");
        row("minus alone", ".", "-", "0");
        row("minus after", ".", "5-", "5");
        row("negative", ".", "-5", "-5");
        row("plus", ".", "+7", "7");
        row("point at the end", ".", "2.", "2");
        row("fraction", ".", "2.5", "2.5");
        row("fraction with comma separator", ",", "2.5", "2");
        row("exponent", ".", "1e3", "1000");
        row("exponent letter alone", ".", "1e", "1");
        row("blank inside", ".", "1 2", "12");
        row("sixteen nines", ".", "9999999999999999", "1E+16");
        row("hexadecimal", ".", "&H10", "16");
        row("hexadecimal 16 bits", ".", "&HFFFF", "-1");
    }
    void pastedTextIsRewritten() {
        QFETCH(QString, separator);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        fixture_.create({"/"}, separator);
        QLineEdit* field = fixture_.c().newname2;
        showAndFocus(field);
        QGuiApplication::clipboard()->setText(pasted);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), shown);
        QVERIFY(fixture_.messages->shown.empty());
    }

    void deletingTheLastDigitLeavesZero() {
        fixture_.create();
        QLineEdit* field = fixture_.c().newname2;
        showAndFocus(field);
        field->setText(QStringLiteral("7"));
        field->end(false);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("0"));
    }

    void typedKeysAreRewrittenOneByOne() {
        fixture_.create();
        QLineEdit* field = fixture_.c().newname2;
        showAndFocus(field);
        field->selectAll();
        QTest::keyClicks(field, "12a3");
        QCOMPARE(field->text(), QStringLiteral("123"));
    }

    void losingTheFocusRewritesToo_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("leading zero") << "05"
                                      << "5";
        QTest::newRow("letters") << "a12"
                                 << "0";
        QTest::newRow("display text") << "-5"
                                      << "-5";
    }
    void losingTheFocusRewritesToo() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        fixture_.create();
        QLineEdit* field = fixture_.c().newname2;
        showAndFocus(field);
        {
            const QSignalBlocker quiet(field);
            field->setText(text);
        }
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(!field->hasFocus());
        QCOMPARE(field->text(), shown);
    }

    void valueThatCannotBeHeldShowsOneErrorBox() {
        fixture_.create();
        QLineEdit* field = fixture_.c().newname2;
        showAndFocus(field);
        QGuiApplication::clipboard()->setText(QStringLiteral("1e400"));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(fixture_.messages->shown.size(), 1u);
        const ShownMessage& box = fixture_.messages->shown[0];
        QCOMPARE(box.prompt, QStringLiteral("Ошибка Переполнение 6"));
        QCOMPARE(box.title, QStringLiteral("Bastrel"));
        QCOMPARE(box.style, 16);
        QVERIFY(fixture_.window->isVisible());
    }

private:
    void showAndFocus(QLineEdit* field) {
        fixture_.window->show();
        QVERIFY(QTest::qWaitForWindowActive(fixture_.window.get()));
        field->setFocus();
        QVERIFY(field->hasFocus());
    }

    QTemporaryDir folder_;
    WindowFixture fixture_;
};

QTEST_MAIN(StartNumberTest)
#include "start_number_test.moc"
