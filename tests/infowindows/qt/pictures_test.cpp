#include <QtTest>

#include <QFile>
#include <QImageReader>
#include <QSet>

#include "resources/bastrel_resources.h"

namespace {

const QString kExportDir = QStringLiteral(ICON_EXPORT_DIR);

QImage iconSource(int size) {
    return QImage(QStringLiteral(":/bastrel/icon-%1.xpm").arg(size))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The exported icon's sizes, from the largest, as the ICO holds them; those larger than the
// drawings are the 32-pixel drawing scaled nearest neighbour, as Qt's fast scaling does it.
const QList<int> kExportedSizes = {256, 128, 64, 48, 32, 16};

QImage exportedIconSource(int size) {
    return iconSource(std::min(size, 32))
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void addExportedSizes() {
    QTest::addColumn<int>("size");
    for (const int size : kExportedSizes) {
        QTest::newRow(qPrintable(QString::number(size))) << size;
    }
}

int opaqueColourCount(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) != 0) {
                colours.insert(argb.pixel(x, y));
            }
        }
    }
    return int(colours.size());
}

// Each pixel is either wholly opaque or wholly transparent, as a 16-colour icon's mask allows.
bool hasOnOffTransparency(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(argb.pixel(x, y));
            if (alpha != 0 && alpha != 255) {
                return false;
            }
        }
    }
    return true;
}

bool isTransparent(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y)) == 0;
}

// The frame type of the first start-of-frame segment: 0xC0 for baseline, 0xC2 for progressive.
int jpegFrameType(const QByteArray& jpeg) {
    qsizetype at = 2;  // after the start-of-image marker
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const int marker = quint8(jpeg[at + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            return marker;
        }
        at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
    }
    return -1;
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void iconHasBothSizes() {
        const QList<QSize> sizes = bastrel::applicationIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(32, 32)));
        QVERIFY(sizes.contains(QSize(16, 16)));
    }

    void iconImage_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("32") << 32;
        QTest::newRow("16") << 16;
    }
    void iconImage() {
        QFETCH(int, size);
        const QImage image = bastrel::applicationIcon()
                                 .pixmap(QSize(size, size))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(image, iconSource(size));
        QVERIFY(opaqueColourCount(image) <= 16);
        QVERIFY(hasOnOffTransparency(image));
        QVERIFY(isTransparent(image, 0, 0));
        QVERIFY(isTransparent(image, size - 1, 0));
        QVERIFY(isTransparent(image, 0, size - 1));
        QVERIFY(isTransparent(image, size - 1, size - 1));
    }

    void exportedPng_data() { addExportedSizes(); }
    void exportedPng() {
        QFETCH(int, size);
        const QString path =
            kExportDir + QStringLiteral("/hicolor/%1x%1/apps/bastrel.png").arg(size);
        QImage png;
        QVERIFY2(png.load(path, "PNG"), qPrintable(path));
        const QImage image = png.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(image, exportedIconSource(size));
        QVERIFY(opaqueColourCount(image) <= 16);
        QVERIFY(hasOnOffTransparency(image));
    }

    void exportedIcoHoldsEverySize() {
        QImageReader reader(kExportDir + QStringLiteral("/bastrel.ico"), "ico");
        QCOMPARE(reader.imageCount(), int(kExportedSizes.size()));
        for (int i = 0; i < reader.imageCount(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(image.size(), QSize(kExportedSizes[i], kExportedSizes[i]));
            QCOMPARE(image, exportedIconSource(kExportedSizes[i]));
        }
    }

    void logoIsBaselineJfifOf100By41() {
        QFile file(QStringLiteral(":/bastrel/logo.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray jpeg = file.readAll();
        QVERIFY(jpeg.startsWith("\xFF\xD8\xFF\xE0"));
        QCOMPARE(jpeg.mid(6, 5), QByteArray("JFIF", 5));
        QCOMPARE(jpegFrameType(jpeg), 0xC0);

        QImageReader reader(QStringLiteral(":/bastrel/logo.jpg"));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), QSize(100, 41));
        QVERIFY(!image.allGray());
        QCOMPARE(bastrel::logoPixmap().size(), QSize(100, 41));
    }

    void pointerHasItsHotSpotOnTheFingertip() {
        const QCursor cursor = bastrel::pointingHandCursor();
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.hotSpot(), QPoint(12, 1));
        const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));
        QVERIFY(opaqueColourCount(image) <= 16);
        QVERIFY(hasOnOffTransparency(image));
        QVERIFY(!isTransparent(image, 12, 1));
        QVERIFY(isTransparent(image, 12, 0));
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
