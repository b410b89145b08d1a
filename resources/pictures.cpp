#include "resources/bastrel_resources.h"

#include <QImageReader>

#include "resources/art/picture_scale.h"

namespace bastrel {

namespace {

// Reads an XPM of the resources. Naming the format spares the start-up the probing of
// every image plugin that a plain load would do.
QPixmap xpmPixmap(const QString& path) {
    QImageReader reader(path, "XPM");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

QIcon applicationIcon() {
    QIcon icon;
    icon.addPixmap(xpmPixmap(QStringLiteral(":/bastrel/icon-32.xpm")));
    icon.addPixmap(xpmPixmap(QStringLiteral(":/bastrel/icon-16.xpm")));
    return icon;
}

QPixmap logoPixmap() {
    return QPixmap(QStringLiteral(":/bastrel/logo.jpg"), "JPEG");
}

QPixmap logoPixmap(qreal devicePixelRatio) {
    const art::PictureScale scale = art::pictureScaleFor(devicePixelRatio);
    QPixmap logo;
    switch (scale) {
        case art::PictureScale::one:
            logo = logoPixmap();
            break;
        case art::PictureScale::oneAndHalf:
            logo = QPixmap(QStringLiteral(":/bastrel/logo-150.jpg"), "JPEG");
            break;
        case art::PictureScale::two:
            logo = QPixmap(QStringLiteral(":/bastrel/logo-200.jpg"), "JPEG");
            break;
    }
    logo.setDevicePixelRatio(art::factorOf(scale));
    return logo;
}

QCursor pointingHandCursor() {
    constexpr int kFingertipX = 12;
    constexpr int kFingertipY = 1;
    return QCursor(xpmPixmap(QStringLiteral(":/bastrel/pointing-hand.xpm")), kFingertipX,
                   kFingertipY);
}

}  // namespace bastrel
