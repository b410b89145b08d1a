#include "link_opener.h"

#include <QDesktopServices>
#include <QProcess>

namespace bastrel {

void DesktopLinkOpener::open(const QUrl& address) {
    if (!QDesktopServices::openUrl(address)) {
        QProcess::startDetached(QStringLiteral("xdg-open"), {address.toString(QUrl::FullyEncoded)});
    }
}

}  // namespace bastrel
