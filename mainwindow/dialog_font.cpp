#include "dialog_font.h"

#include <QApplication>
#include <QFontDatabase>

namespace bastrel {

namespace {

const QString family = QStringLiteral("Tahoma");
constexpr int dialogPointSize = 8;

// Where Debian's fonts-wine package puts its Tahoma.
const char* const tahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

bool tahomaAvailable() {
    if (QFontDatabase::hasFamily(family)) {
        return true;
    }
    bool added = false;
    for (const char* file : tahomaFiles) {
        added = QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0 || added;
    }
    return added && QFontDatabase::hasFamily(family);
}

}  // namespace

void useDialogFont() {
    if (tahomaAvailable()) {
        QApplication::setFont(QFont(family, dialogPointSize));
    }
}

}  // namespace bastrel
