#include "infowindows/qt/desktop_link_opener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace bastrel {

void DesktopLinkOpener::open(std::string_view address) {
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
    if (!QDesktopServices::openUrl(url)) {
        QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    }
}

}  // namespace bastrel
