// The program's real message boxes: Russian buttons whatever the locale, the default and
// escape buttons, and Enter on a focused button.
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "mainwindow/qt/message_boxes.h"
#include "tests/mainwindow/qt/real_box_answers.h"

using namespace bastrel;
using namespace bastrel::testing;

namespace {

QStringList captions(const QMessageBox& box) {
    QStringList texts;
    for (const QAbstractButton* button : box.buttons()) {
        texts << button->text();
    }
    texts.sort();
    return texts;
}

}  // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void buttonsAreRussianAndKeysPickThem_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");  // 1 OK, 2 Cancel
        const QStringList okCancel = {"ОК", "Отмена"};
        const QStringList ok = {"ОК"};
        QTest::newRow("confirmation, Enter on the default")
            << "en_US" << 33 << okCancel << "" << int(Qt::Key_Return) << 1;
        QTest::newRow("confirmation, Enter on a focused Отмена")
            << "ru_RU" << 33 << okCancel << "Отмена" << int(Qt::Key_Return) << 2;
        QTest::newRow("confirmation, keypad Enter on a focused ОК")
            << "C" << 33 << okCancel << "ОК" << int(Qt::Key_Enter) << 1;
        QTest::newRow("confirmation, Escape")
            << "en_US" << 33 << okCancel << "" << int(Qt::Key_Escape) << 2;
        QTest::newRow("error, Enter") << "de_DE" << 16 << ok << "" << int(Qt::Key_Return) << 1;
        QTest::newRow("error, Escape") << "ru_RU" << 16 << ok << "" << int(Qt::Key_Escape) << 1;
    }
    void buttonsAreRussianAndKeysPickThem() {
        QFETCH(QString, locale);
        QFETCH(int, style);
        QFETCH(QStringList, buttons);
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(int, answer);
        QLocale::setDefault(QLocale(locale));
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));

        QStringList shownButtons;
        whenBoxShown([&](QMessageBox& box) {
            shownButtons = captions(box);
            QWidget* target = &box;
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == focused) {
                    button->setFocus();
                    target = button;
                }
            }
            QTest::keyClick(target, static_cast<Qt::Key>(key));
        });
        ModalMessageBoxes boxes(&owner);
        const MessageStyle boxStyle = style == 33 ? confirmationStyle : errorStyle;
        const int given = static_cast<int>(
            boxes.messageBox("Вы действительно хотите этого?", "Ответь!", boxStyle));

        QStringList expected = buttons;
        expected.sort();
        QCOMPARE(shownButtons, expected);
        QCOMPARE(given, answer);
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
