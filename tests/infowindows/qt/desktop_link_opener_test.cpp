#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "infowindows/qt/desktop_link_opener.h"

// Puts a stand-in xdg-open first on PATH that writes down its arguments, one a line, so that
// the test sees what a browser would have been given.
class DesktopLinkOpenerTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir bin_;
    QString log_;

private slots:
    void initTestCase() {
        QVERIFY(bin_.isValid());
        log_ = bin_.filePath(QStringLiteral("arguments"));
        QFile script(bin_.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "printf '%s\\n' \"$@\" > '%1.part'\n"
                                    "mv '%1.part' '%1'\n")
                         .arg(log_)
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", bin_.path().toUtf8() + ':' + qgetenv("PATH"));
        // Keep the desktop from choosing a browser of its own over xdg-open.
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }

    void init() { QFile::remove(log_); }

    void opensTheAddressAsOneArgument_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << QStringLiteral("http://bastrel.example");
        QTest::newRow("shell characters")
            << QStringLiteral("http://bastrel.example/a b;touch x&y=$(id)");
    }
    void opensTheAddressAsOneArgument() {
        QFETCH(QString, address);

        bastrel::DesktopLinkOpener().open(address.toStdString());

        QTRY_VERIFY(QFile::exists(log_));
        QFile log(log_);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray expected = QUrl(address).toEncoded() + '\n';
        QCOMPARE(log.readAll(), expected);
    }
};

QTEST_MAIN(DesktopLinkOpenerTest)
#include "desktop_link_opener_test.moc"
