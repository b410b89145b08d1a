#include <QUrl>

#include "resources/bastrel_resources.h"
#include "resources/texts/info_texts.h"
#include "web_address.h"

namespace bastrel {

QString aboutText() {
    const std::string_view text = info::aboutText();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString helpText() {
    const std::string_view text = info::helpTextWithoutHost();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())) + webHost() +
           QStringLiteral("\r\n");
}

QString webAddress() {
    return QString::fromUtf16(configured::kWebAddress);
}

QString webHost() {
    return QUrl(webAddress()).host();
}

}  // namespace bastrel
