// What the screen shows of the progress line: the count painted during a run, and the
// longest counts beside "Обработано:" without overlap.
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "mainwindow/qt/progress_label.h"
#include "tests/mainwindow/qt/x11/painted_window.h"
#include "toolkit/qt/dialog_font.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

namespace {

// The columns of the image that hold dark (text) pixels, from the left.
std::vector<int> inkedColumns(const QImage& image) {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

int inkedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

class PaintedProgressTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useDialogFont();
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Tahoma"));
    }
    void init() { painted_.enterNewFolder(); }
    void cleanup() { painted_.leave(); }

    void countIsPaintedWhileTheRunGoesOn() {
        const int files = 40000;
        for (int i = 0; i < files; ++i) {
            writeFile(painted_.folder->root() / ("img" + std::to_string(i) + ".jpg"));
        }
        showWindow();
        QCOMPARE(fixture_.form().File1.count(), files);
        auto* label2 = fixture_.widget<ProgressLabel>("Label2");

        // Grabs of what the screen shows of the progress line, taken in the run's yields.
        std::vector<QImage> grabs;
        std::vector<QString> counts;
        QTimer grabber;
        connect(&grabber, &QTimer::timeout, this, [&] {
            if (fixture_.form().renameRunning()) {
                grabs.push_back(screenOfProgressLine());
                counts.push_back(label2->progressText());
            }
        });
        grabber.start(50);
        QTest::mouseClick(fixture_.window->control("Command1"), Qt::LeftButton);
        grabber.stop();

        QCOMPARE(label2->progressText(), QStringLiteral("40000 из 40000"));
        QVERIFY2(grabs.size() >= 3, "the run ended before three grabs");
        int differing = 0;
        for (std::size_t i = 0; i < grabs.size(); ++i) {
            QVERIFY2(inkedPixels(grabs[i]) > 40, qPrintable("nothing painted at " + counts[i]));
            if (i > 0 && grabs[i] != grabs[i - 1]) {
                ++differing;
            }
        }
        QVERIFY2(differing >= 1, "the painted count never changed during the run");
    }

    void sevenDigitCountsStandBesideTheLabelWhole() {
        showWindow();
        QWidget* label1Widget = fixture_.window->control("Label1");
        auto* label2Widget = fixture_.widget<ProgressLabel>("Label2");
        QWidget* file1Widget = fixture_.window->control("File1");
        label2Widget->setProgressText(QStringLiteral("1000000 из 1000000"));
        QTRY_COMPARE(label2Widget->text(), QStringLiteral("1000000 из 1000000"));

        label2Widget->hide();
        QTest::qWait(200);
        const std::vector<int> label1 = inkedColumns(screenOfProgressLine());
        label2Widget->show();
        label1Widget->hide();
        QTest::qWait(200);
        const std::vector<int> label2 = inkedColumns(screenOfProgressLine());
        label1Widget->show();

        QVERIFY(!label1.empty() && !label2.empty());
        // Both texts whole: "Обработано:" ends inside its label, the count inside its own,
        // and the count does not reach the file list.
        QVERIFY2(label1.back() < label1Widget->geometry().right(), "Обработано: is cut");
        QVERIFY(label2.front() >= label2Widget->geometry().left());
        QVERIFY(label2.back() <= label2Widget->geometry().right());
        QVERIFY2(label2.back() < file1Widget->geometry().left(), "the count runs into File1");
        QVERIFY2(label1.back() < label2.front(),
                 qPrintable(QString("Обработано: ends at %1, the count starts at %2")
                                .arg(label1.back())
                                .arg(label2.front())));
    }

private:
    void showWindow() { QVERIFY(painted_.show()); }

    // The screen's pixels of the progress line, from the client area's left edge to the
    // file list; x in the image is x in the client area.
    QImage screenOfProgressLine() {
        QWidget* label1 = fixture_.window->control("Label1");
        QWidget* file1 = fixture_.window->control("File1");
        QWidget* client = label1->parentWidget();
        const QPoint origin = client->mapToGlobal(QPoint(0, label1->y()));
        const int width = file1->geometry().left() + 4;
        const int height = label1->height();
        return fixture_.window->screen()
            ->grabWindow(0, origin.x(), origin.y(), width, height)
            .toImage();
    }

    PaintedWindow painted_;
    QtWindowFixture& fixture_ = painted_.fixture;
};

QTEST_MAIN(PaintedProgressTest)
#include "painted_progress_test.moc"
