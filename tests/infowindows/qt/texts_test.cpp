#include <iconv.h>

#include <QtTest>

#include "resources/bastrel_resources.h"

namespace {

// The text in Windows-1251, as the C library converts it; empty when a character has no
// Windows-1251 form.
QByteArray toWindows1251(const QString& text) {
    const iconv_t converter = iconv_open("CP1251", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        qFatal("iconv has no CP1251 converter");
    }
    QByteArray input = text.toUtf8();
    QByteArray output(input.size(), '\0');  // a character never takes more bytes than in UTF-8
    char* in = input.data();
    size_t inLeft = size_t(input.size());
    char* out = output.data();
    size_t outLeft = size_t(output.size());
    const size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (converted == size_t(-1)) {
        return {};
    }
    output.truncate(output.size() - qsizetype(outLeft));
    return output;
}

// The lines of a text whose every line ends in CR LF, without their ends.
QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the last CR LF
    return lines;
}

const QString kHost = QStringLiteral(EXPECTED_WEB_HOST);

const QStringList kAboutLines = {
    QStringLiteral("Bastrel v 1.0"),
    QString(55, u'-'),
    QStringLiteral("Программа была сделана для "),
    QStringLiteral("облегчения друда пользователя"),
    QStringLiteral("(в частности Web дизайнера)."),
    QString(55, u'-'),
    QStringLiteral("Программа умеет:"),
    QStringLiteral("1 - переименовывать файлы"),
    QStringLiteral("2 - устанавливать атрибуты"),
    QStringLiteral("Прелесть этой программы в том,"),
    QStringLiteral("что она может обработать сразу "),
    QStringLiteral("несколко сотен файлов."),
};

const QStringList kHelpLines = {
    QStringLiteral("Как поменять имя у файлов:"),
    QStringLiteral("1 - Выберите директорию"),
    QStringLiteral("2 - Введите шаблон (какие файлы будем \"менять\")"),
    QStringLiteral("3 - Введите шаблон нового файла"),
    QStringLiteral("4 - установите атрибуты (не обязательно)"),
    QStringLiteral("5 - Нажмите 'Rename'"),
    QString(),
    QStringLiteral("Пример:"),
    QStringLiteral("1 - Выбрали директорию 'c:\\pictures'"),
    QStringLiteral("2 - Шаблон '*at*.jpg'"),
    QStringLiteral("3 - Новый шаблон"),
    QStringLiteral("\tа) слово перед цифрами"),
    QStringLiteral("\tб) с какой цифры начать"),
    QStringLiteral("\tв) расширения файла"),
    QStringLiteral("4 - Установили атребут 'Только чтение'"),
    QStringLiteral("5 - Нажали на кнопку."),
    QString(60, u'-'),
    QStringLiteral("Вопросы и предложения:"),
    kHost,
};

}  // namespace

class TextsTest : public QObject {
    Q_OBJECT

private slots:
    void windows1251Size_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("about") << bastrel::aboutText() << 381;
        QTest::newRow("help") << bastrel::helpText() << 511 + int(kHost.size()) + 2;
    }
    void windows1251Size() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(toWindows1251(text).size(), bytes);
    }

    void everyLineEndsInCrLf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("about") << bastrel::aboutText() << 12;
        QTest::newRow("help") << bastrel::helpText() << 19;
    }
    void everyLineEndsInCrLf() {
        QFETCH(QString, text);
        QFETCH(int, lineCount);
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        QCOMPARE(text.count(QStringLiteral("\r\n")), lineCount);
        QCOMPARE(text.count(u'\r'), lineCount);
        QCOMPARE(text.count(u'\n'), lineCount);
    }

    void lines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        for (int i = 0; i < kAboutLines.size(); ++i) {
            QTest::addRow("about %d", i + 1) << bastrel::aboutText() << i + 1 << kAboutLines[i];
        }
        for (int i = 0; i < kHelpLines.size(); ++i) {
            QTest::addRow("help %d", i + 1) << bastrel::helpText() << i + 1 << kHelpLines[i];
        }
    }
    void lines() {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(QString, expected);
        const QStringList lines = linesOf(text);
        QVERIFY(number <= lines.size());
        QCOMPARE(lines[number - 1], expected);
    }

    void webAddressIsTheBuildSetting() {
        QCOMPARE(bastrel::webAddress(), QStringLiteral(EXPECTED_WEB_ADDRESS));
        QCOMPARE(bastrel::webHost(), kHost);
        QVERIFY(!kHost.isEmpty());
    }
};

QTEST_MAIN(TextsTest)
#include "texts_test.moc"
