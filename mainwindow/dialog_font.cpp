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

// The families are compared by their names: asking the font database for one family runs
// fontconfig's substitution rules each time, a good part of a millisecond at start.
bool tahomaAvailable() {
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
        return true;
    }
    bool added = false;
    for (const char* file : tahomaFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id >= 0 &&
            QFontDatabase::applicationFontFamilies(id).contains(family, Qt::CaseInsensitive)) {
            added = true;
        }
    }
    return added;
}

}  // namespace

void useDialogFont() {
    if (tahomaAvailable()) {
        QApplication::setFont(QFont(family, dialogPointSize));
    }
}

}  // namespace bastrel
