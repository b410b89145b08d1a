// What the screen shows of the main window's controls: Frame1's title on the frame's top
// line, the progress line's texts on one baseline, Dir1 without a horizontal scroll bar, a
// focus cue on the two lists, and the row pitch of a Tahoma 8 list.
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <map>

#include "mainwindow/qt/progress_label.h"
#include "tests/mainwindow/qt/x11/painted_window.h"
#include "toolkit/qt/dialog_font.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

namespace {

bool inked(QRgb pixel) {
    return qGray(pixel) < 128;
}

int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// The rows of the image that hold ink, grouped into runs of consecutive rows: each run's
// first and last row.
std::vector<std::pair<int, int>> inkedBands(const QImage& image) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < image.height(); ++y) {
        bool any = false;
        for (int x = 0; x < image.width() && !any; ++x) {
            any = inked(image.pixel(x, y));
        }
        if (!any) {
            continue;
        }
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.emplace_back(y, y);
        }
    }
    return bands;
}

// The baseline of a line of text: the row on which most inked columns end, since only a few
// letters reach below it.
int baselineOf(const QImage& image) {
    std::map<int, int> columnsEndingAt;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = image.height() - 1; y >= 0; --y) {
            if (inked(image.pixel(x, y))) {
                ++columnsEndingAt[y];
                break;
            }
        }
    }
    int baseline = -1;
    int most = 0;
    for (const auto& [row, columns] : columnsEndingAt) {
        if (columns > most) {
            most = columns;
            baseline = row;
        }
    }
    return baseline;
}

// The first and last row in which most of the image's width has the highlight's colour.
std::pair<int, int> highlightedRows(const QImage& image, QRgb highlight) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        int coloured = 0;
        for (int x = 0; x < image.width(); ++x) {
            coloured += distance(image.pixel(x, y), highlight) < 30 ? 1 : 0;
        }
        if (coloured * 2 > image.width()) {
            if (first < 0) {
                first = y;
            }
            last = y;
        }
    }
    return {first, last};
}

}  // namespace

class PaintedWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useDialogFont();
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Tahoma"));
    }
    void init() { painted_.enterNewFolder(); }
    void cleanup() { painted_.leave(); }

    // The title stands on the frame's top line, which runs through its letters; the first
    // check box stands below that line, inside the frame.
    void frameTitleStandsOnTheFramesTopLine() {
        showWindow();
        auto* frame = fixture_.widget<QGroupBox>("Frame1");
        const QImage image = screenOf(*frame);
        const QRgb background = image.pixel(image.width() - 1, 0);

        // The title's ink: in the left half of the frame, above the first check box.
        const QWidget* check1 = fixture_.window->control("Check1");
        const QImage title = image.copy(0, 0, image.width() / 2, check1->y());
        int titleTop = -1;
        int titleBottom = -1;
        for (int y = 0; y < title.height(); ++y) {
            for (int x = 0; x < title.width(); ++x) {
                if (inked(title.pixel(x, y))) {
                    titleTop = titleTop < 0 ? y : titleTop;
                    titleBottom = y;
                    break;
                }
            }
        }
        QVERIFY2(titleTop >= 0, "no title drawn");

        // The top line: the first row that differs from the background across the right
        // half of the frame, where the title does not reach.
        int line = -1;
        for (int y = 0; y < image.height() && line < 0; ++y) {
            int marked = 0;
            const int from = image.width() / 2;
            const int to = image.width() - 4;
            for (int x = from; x < to; ++x) {
                marked += distance(image.pixel(x, y), background) > 30 ? 1 : 0;
            }
            if (marked * 10 >= (to - from) * 9) {
                line = y;
            }
        }
        QVERIFY2(line >= 0, "no top line drawn");
        QVERIFY2(titleTop < line && line < titleBottom,
                 qPrintable(QString("the title's ink spans rows %1 to %2, the top line is row %3")
                                .arg(titleTop)
                                .arg(titleBottom)
                                .arg(line)));

        // The first check box's ink starts below the line.
        const QImage box = screenOf(*check1);
        const auto bands = inkedBands(box);
        QVERIFY(!bands.empty());
        const int checkTop = check1->y() + bands.front().first;
        QVERIFY2(checkTop > line + 1,
                 qPrintable(QString("Check1's ink starts at row %1, the top line is row %2")
                                .arg(checkTop)
                                .arg(line)));
    }

    void progressTextsShareOneBaseline_data() {
        QTest::addColumn<QString>("count");
        QTest::newRow("as built") << "0 из 0";
        QTest::newRow("in a run") << "125 из 300";
    }
    void progressTextsShareOneBaseline() {
        QFETCH(QString, count);
        showWindow();
        QWidget* label1 = fixture_.window->control("Label1");
        auto* label2 = fixture_.widget<ProgressLabel>("Label2");
        label2->setProgressText(count);
        QTRY_COMPARE(label2->text(), count);
        QTest::qWait(100);
        // Both as the screen shows them, from the top of the taller label.
        const int top = std::min(label1->y(), label2->y());
        const int height = std::max(label1->geometry().bottom(), label2->geometry().bottom()) - top;
        QWidget* client = label1->parentWidget();
        const QImage first =
            screenOf(*client, QRect(label1->x(), top, label1->width(), height + 1));
        const QImage second =
            screenOf(*client, QRect(label2->x(), top, label2->width(), height + 1));
        const int baseline1 = baselineOf(first);
        const int baseline2 = baselineOf(second);
        QVERIFY(baseline1 >= 0 && baseline2 >= 0);
        QCOMPARE(baseline2, baseline1);
    }

    // A folder name longer than Dir1 is wide changes nothing on the screen but its own row:
    // no scroll bar comes. The open folder's row is the one that the list shows first.
    void longFolderNamesBringNoHorizontalScrollBar() {
        const fs::path shortName = painted_.folder->root() / "b";
        const fs::path longName = painted_.folder->root() / ("b" + std::string(200, 'w'));
        fs::create_directory(shortName);
        fs::create_directory(longName);
        std::vector<QImage> shown;
        QRect row;
        bool horizontalBarShown = false;
        for (const fs::path& open : {shortName, longName}) {
            const WorkingFolderScope inside(open);
            showWindow();
            auto* dir1 = fixture_.widget<QListView>("Dir1");
            const QModelIndex current = dir1->currentIndex();
            QVERIFY(current.isValid());
            QCOMPARE(current.data().toString(), QString::fromStdString(open.filename()));
            row = dir1->visualRect(current).translated(dir1->viewport()->pos());
            horizontalBarShown = horizontalBarShown || dir1->horizontalScrollBar()->isVisible();
            shown.push_back(screenOf(*dir1));
            fixture_.window.reset();
        }
        QCOMPARE(shown[1].size(), shown[0].size());
        int outside = 0;
        for (int y = 0; y < shown[0].height(); ++y) {
            for (int x = 0; x < shown[0].width(); ++x) {
                if (shown[1].pixel(x, y) != shown[0].pixel(x, y) &&
                    (y < row.top() || y > row.bottom())) {
                    ++outside;
                }
            }
        }
        QVERIFY2(
            outside == 0,
            qPrintable(QString("%1 pixels changed outside the open folder's row").arg(outside)));
    }

    // Tabbing onto the list changes what the list shows, in a colour that stands out from
    // the one it had.
    void focusEnteringAListShows_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("files");
        QTest::newRow("Dir1") << "Dir1"
                              << "Drive1" << 3;
        QTest::newRow("File1") << "File1"
                               << "newname1" << 3;
        QTest::newRow("File1, empty") << "File1"
                                      << "newname1" << 0;
    }
    void focusEnteringAListShows() {
        QFETCH(QString, list);
        QFETCH(QString, before);
        QFETCH(int, files);
        for (int i = 1; i <= files; ++i) {
            writeFile(painted_.folder->root() / ("IMG_000" + std::to_string(i) + ".jpg"));
        }
        showWindow();
        QVERIFY(QTest::qWaitForWindowActive(fixture_.window.get()));
        QWidget* previous = fixture_.window->control(before.toStdString());
        QWidget* view = fixture_.window->control(list.toStdString());
        previous->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(previous->hasFocus());
        QTest::qWait(100);
        const QImage unfocused = screenOf(*view);
        QTest::keyClick(previous, Qt::Key_Tab);
        QTRY_VERIFY(view->hasFocus());
        QTest::qWait(100);
        const QImage focused = screenOf(*view);
        int changed = 0;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                changed += distance(focused.pixel(x, y), unfocused.pixel(x, y)) > 300 ? 1 : 0;
            }
        }
        QVERIFY2(changed >= 20, qPrintable(QString("%1 pixels changed plainly").arg(changed)));
    }

    // File1's names stand one row pitch apart: the row height of a Tahoma 8 list at 96 dots
    // per inch.
    void fileListRowsAreThirteenPixelsApart() {
        for (int i = 1; i <= 6; ++i) {
            writeFile(painted_.folder->root() / ("IMG_000" + std::to_string(i) + ".jpg"));
        }
        showWindow();
        const auto* file1 = fixture_.widget<QListView>("File1");
        const auto bands = inkedBands(screenOf(*file1->viewport()));
        QCOMPARE(bands.size(), std::size_t{6});
        for (std::size_t i = 1; i < bands.size(); ++i) {
            QCOMPARE(bands[i].first - bands[i - 1].first, 13);
        }
    }

    // In an open drop-down list the highlight moves one row pitch with the arrow keys.
    void dropDownRowsAreThirteenPixelsApart_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Drive1") << "Drive1";
        QTest::newRow("oldname") << "oldname";
        QTest::newRow("newname3") << "newname3";
    }
    void dropDownRowsAreThirteenPixelsApart() {
        QFETCH(QString, name);
        showWindow({"/", painted_.folder->root()});
        QVERIFY(QTest::qWaitForWindowActive(fixture_.window.get()));
        auto* box = fixture_.widget<QComboBox>(name.toStdString());
        box->showPopup();
        QAbstractItemView* list = box->view();
        QTRY_VERIFY(list->isVisible());
        QTest::qWait(200);
        const QRgb highlight = list->palette().color(QPalette::Active, QPalette::Highlight).rgb();
        const QModelIndex current = list->currentIndex();
        QVERIFY(current.isValid());
        QVERIFY(list->model()->rowCount() >= 2);
        const bool down = current.row() + 1 < list->model()->rowCount();
        const auto before = highlightedRows(screenOf(*list->viewport()), highlight);
        QTest::keyClick(list, down ? Qt::Key_Down : Qt::Key_Up);
        QTRY_COMPARE(list->currentIndex().row(), current.row() + (down ? 1 : -1));
        QTest::qWait(100);
        const auto after = highlightedRows(screenOf(*list->viewport()), highlight);
        box->hidePopup();
        QVERIFY2(before.first >= 0 && after.first >= 0, "no highlighted row on the screen");
        QCOMPARE(std::abs(after.first - before.first), 13);
        QVERIFY(before.second - before.first + 1 <= 13);
    }

private:
    void showWindow(std::vector<fs::path> drives = {"/"}) {
        QVERIFY(painted_.show(std::move(drives)));
    }

    PaintedWindow painted_;
    QtWindowFixture& fixture_ = painted_.fixture;
};

QTEST_MAIN(PaintedWindowTest)
#include "painted_window_test.moc"
