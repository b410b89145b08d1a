#include "toolkit/qt/dialog_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>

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

// The font's ascent and descent for Windows (usWinAscent, usWinDescent of its OS/2 table) in
// pixels, each rounded; never less than the font's own height, which is all there is where
// the font has no such table.
int cellHeight(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    constexpr qsizetype winAscentAt = 74;
    constexpr qsizetype winDescentAt = 76;
    const int ownHeight = QFontMetrics(font).height();
    if (!raw.isValid() || os2.size() < winDescentAt + 2 || raw.unitsPerEm() <= 0) {
        return ownHeight;
    }
    const double pixelsPerUnit = QFontInfo(font).pixelSize() / raw.unitsPerEm();
    const auto pixels = [&](qsizetype at) {
        return qRound(qFromBigEndian<quint16>(os2.constData() + at) * pixelsPerUnit);
    };
    return std::max(ownHeight, pixels(winAscentAt) + pixels(winDescentAt));
}

}  // namespace

int listRowHeight(const QFont& font) {
    // Asked for every row that a list lays out; the font tables are read once per font.
    static QHash<QString, int> heights;
    const QString key = font.key();
    if (const auto known = heights.constFind(key); known != heights.constEnd()) {
        return *known;
    }
    const int height = cellHeight(font);
    heights.insert(key, height);
    return height;
}

void useDialogFont() {
    if (tahomaAvailable()) {
        QApplication::setFont(QFont(family, dialogPointSize));
    }
}

}  // namespace bastrel
