// What the screen shows of the program's pictures at twice the size (QT_SCALE_FACTOR=2 on
// X11): the folder pictures of Dir1 and the About window's logo are each the picture drawn
// for 2x, every pixel of it one of the screen's, not a 1x picture stretched and blurred.
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QTest>

#include "infowindows/qt/about_and_help.h"
#include "resources/art/folder_art.h"
#include "tests/mainwindow/qt/window_fixture.h"

using namespace bastrel;
using namespace bastrel::testing;

namespace {

// The screen's pixels under the widget's rectangle, in device pixels.
QImage screenUnder(QWidget& widget, const QRect& rect) {
    const QPoint origin = widget.mapToGlobal(rect.topLeft());
    QImage image = widget.screen()
                       ->grabWindow(0, origin.x(), origin.y(), rect.width(), rect.height())
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// Whether the picture's opaque pixels stand somewhere in the image exactly as they are: drawn
// at another scale, or stretched, its edges would blend with their neighbours.
bool holdsPixelForPixel(const QImage& image, const art::Pixels& picture) {
    for (int top = 0; top + picture.height <= image.height(); ++top) {
        for (int left = 0; left + picture.width <= image.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < picture.height; ++y) {
                for (int x = 0; same && x < picture.width; ++x) {
                    const std::uint32_t argb = picture.at(x, y);
                    same = (argb >> 24) == 0 || image.pixel(left + x, top + y) == argb;
                }
            }
            if (same) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

class ScaledPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }
    void init() {
        folder_ = std::make_unique<TempFolder>();
        std::filesystem::create_directory(folder_->root() / "sub");
        working_ = std::make_unique<WorkingFolderScope>(folder_->root());
        fixture_.create();
        fixture_.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture_.window.get()));
        QTest::qWait(200);
    }
    void cleanup() {
        fixture_.window.reset();
        working_.reset();
        folder_.reset();
    }

    // The drive's root heads the chain of open folders; the subfolder is closed. Neither is
    // the chosen row, which is drawn highlighted.
    void folderPicturesAreDrawnForTwiceTheSize() {
        auto* dir1 = fixture_.widget<QListView>("Dir1");
        const int rows = dir1->model()->rowCount();
        QVERIFY(rows >= 3);
        const struct {
            int row;
            bool open;
        } shown[] = {{0, true}, {rows - 1, false}};
        for (const auto& item : shown) {
            const QModelIndex index = dir1->model()->index(item.row, 0);
            dir1->scrollTo(index);
            QTest::qWait(100);
            const QImage row = screenUnder(*dir1->viewport(), dir1->visualRect(index));
            QVERIFY2(row.height() >= 32, qPrintable(QString::number(row.height())));
            QVERIFY2(
                holdsPixelForPixel(row, art::folderPicture(item.open, art::PictureScale::two)),
                qPrintable(QStringLiteral("row %1 does not show the 2x picture").arg(item.row)));
        }
    }

    void logoIsTheOneDrawnForTwiceTheSize() {
        fixture_.window->infoWindows().showAbout();
        QWidget* about = fixture_.window->infoWindows().about();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QTest::qWait(200);
        auto* image = about->findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(image);
        // The label and its border: where a window stands at an odd device pixel, its places in
        // logical pixels are a device pixel off.
        const QImage shown = screenUnder(*image, image->rect());
        const QImage logo =
            QImage(QStringLiteral(":/bastrel/logo-200.jpg")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(logo.size(), QSize(200, 82));
        art::Pixels pixels{logo.width(), logo.height(), {}};
        for (int y = 0; y < logo.height(); ++y) {
            for (int x = 0; x < logo.width(); ++x) {
                pixels.argb.push_back(logo.pixel(x, y));
            }
        }
        QVERIFY2(holdsPixelForPixel(shown, pixels), "the screen does not show the 2x logo whole");
    }

private:
    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<WorkingFolderScope> working_;
    QtWindowFixture fixture_;
};

QTEST_MAIN(ScaledPicturesTest)
#include "scaled_pictures_test.moc"
