#include "bastrel_resources.h"

namespace bastrel {

QIcon applicationIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/bastrel/icon-32.xpm"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/bastrel/icon-16.xpm"), QSize(16, 16));
    return icon;
}

QPixmap logoPixmap() {
    return QPixmap(QStringLiteral(":/bastrel/logo.jpg"), "JPEG");
}

QCursor pointingHandCursor() {
    constexpr int kFingertipX = 12;
    constexpr int kFingertipY = 1;
    return QCursor(QPixmap(QStringLiteral(":/bastrel/pointing-hand.xpm")), kFingertipX,
                   kFingertipY);
}

}  // namespace bastrel
