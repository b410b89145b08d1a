#include "ico_file.h"

#include <QDataStream>
#include <QIODevice>

namespace {

constexpr int kMaxColours = 16;
constexpr int kDirectoryHeaderSize = 6;
constexpr int kDirectoryEntrySize = 16;
constexpr int kBitmapHeaderSize = 40;

int rowBytes(int width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

struct IndexedImage {
    QList<QRgb> palette;  // entry 0 is black: transparent pixels show the screen through it
    QList<QList<int>> indices;
    QList<QList<bool>> transparent;
    int width = 0;
    int height = 0;
};

bool toIndexed(const QImage& source, IndexedImage* result, QString* error) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    IndexedImage indexed;
    indexed.width = image.width();
    indexed.height = image.height();
    indexed.palette.append(qRgb(0, 0, 0));
    for (int y = 0; y < image.height(); ++y) {
        QList<int> indexRow;
        QList<bool> maskRow;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int alpha = qAlpha(pixel);
            if (alpha != 0 && alpha != 255) {
                *error = QStringLiteral("a pixel is partly transparent");
                return false;
            }
            maskRow.append(alpha == 0);
            if (alpha == 0) {
                indexRow.append(0);
                continue;
            }
            const QRgb colour = qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
            qsizetype index = indexed.palette.indexOf(colour);
            if (index < 0) {
                index = indexed.palette.size();
                indexed.palette.append(colour);
            }
            indexRow.append(int(index));
        }
        indexed.indices.append(indexRow);
        indexed.transparent.append(maskRow);
    }
    if (indexed.palette.size() > kMaxColours) {
        *error = QStringLiteral("more than 16 colours");
        return false;
    }
    indexed.palette.resize(kMaxColours, qRgb(0, 0, 0));
    *result = indexed;
    return true;
}

// The entry's bitmap: header, palette, then colour rows and mask rows, each bottom-up.
QByteArray encodeEntry(const IndexedImage& image) {
    const int colourRow = rowBytes(image.width, 4);
    const int maskRow = rowBytes(image.width, 1);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(kBitmapHeaderSize) << qint32(image.width) << qint32(image.height * 2)
        << quint16(1) << quint16(4) << quint32(0) << quint32((colourRow + maskRow) * image.height)
        << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    for (const QRgb colour : image.palette) {
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        QByteArray row(colourRow, '\0');
        for (int x = 0; x < image.width; ++x) {
            const int shift = x % 2 == 0 ? 4 : 0;
            row[x / 2] = char(row[x / 2] | (image.indices[y][x] << shift));
        }
        out.writeRawData(row.constData(), int(row.size()));
    }
    for (int y = image.height - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < image.width; ++x) {
            if (image.transparent[y][x]) {
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.writeRawData(row.constData(), int(row.size()));
    }
    return bytes;
}

}  // namespace

QByteArray encodeSixteenColourIco(const QList<QImage>& images, QString* error) {
    QList<IndexedImage> indexedImages;
    for (const QImage& image : images) {
        IndexedImage indexed;
        if (image.isNull() || image.width() > 255 || image.height() > 255) {
            *error = QStringLiteral("an image is missing or larger than 255 pixels");
            return {};
        }
        if (!toIndexed(image, &indexed, error)) {
            return {};
        }
        indexedImages.append(indexed);
    }

    QList<QByteArray> entries;
    for (const IndexedImage& image : indexedImages) {
        entries.append(encodeEntry(image));
    }

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(entries.size());
    quint32 offset = kDirectoryHeaderSize + kDirectoryEntrySize * quint32(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        out << quint8(indexedImages[i].width) << quint8(indexedImages[i].height)
            << quint8(kMaxColours) << quint8(0) << quint16(1) << quint16(4)
            << quint32(entries[i].size()) << offset;
        offset += quint32(entries[i].size());
    }
    for (const QByteArray& entry : entries) {
        out.writeRawData(entry.constData(), int(entry.size()));
    }
    return file;
}
