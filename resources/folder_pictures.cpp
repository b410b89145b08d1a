#include <QImage>

#include "resources/art/folder_art.h"
#include "resources/bastrel_resources.h"

namespace bastrel {

namespace {

QPixmap pixmapOf(const art::Pixels& pixels) {
    QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.width; ++x) {
            line[x] = pixels.at(x, y);
        }
    }
    return QPixmap::fromImage(image);
}

// One pixmap for each drawn scale: Qt takes the one whose size is the icon's at the
// window's device pixel ratio, so it is drawn pixel for pixel.
QIcon folderIcon(bool open) {
    QIcon icon;
    for (const art::PictureScale scale :
         {art::PictureScale::one, art::PictureScale::oneAndHalf, art::PictureScale::two}) {
        icon.addPixmap(pixmapOf(art::folderPicture(open, scale)));
    }
    return icon;
}

}  // namespace

QPixmap openFolderPicture() {
    return pixmapOf(art::folderPicture(true, art::PictureScale::one));
}

QPixmap closedFolderPicture() {
    return pixmapOf(art::folderPicture(false, art::PictureScale::one));
}

QIcon openFolderIcon() {
    return folderIcon(true);
}

QIcon closedFolderIcon() {
    return folderIcon(false);
}

QPixmap folderPicture(bool open, qreal devicePixelRatio) {
    const art::PictureScale scale = art::pictureScaleFor(devicePixelRatio);
    QPixmap pixmap = pixmapOf(art::folderPicture(open, scale));
    pixmap.setDevicePixelRatio(art::factorOf(scale));
    return pixmap;
}

}  // namespace bastrel
