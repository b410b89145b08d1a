#include "infowindows/qt/about_window.h"

#include <QLabel>

#include "infowindows/qt/accessibility.h"
#include "infowindows/qt/logo_label.h"
#include "infowindows/qt/web_link_label.h"
#include "infowindows/qt/window_parts.h"
#include "resources/bastrel_resources.h"
#include "resources/texts/info_texts.h"

namespace bastrel {

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* addLogo(QWidget& window) {
    auto* logo = new LogoLabel(&window);
    logo->setObjectName(fromUtf8(info::logo.name));
    logo->setGeometry(info::rectOf(info::logo));
    logo->setFrameStyle(QFrame::Box | QFrame::Plain);
    logo->setLineWidth(1);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setAccessibleName(fromUtf8(info::logoName));
    return logo;
}

WebLinkLabel* addLink(QWidget& window) {
    auto* link = new WebLinkLabel(webAddress(), &window);
    link->setObjectName(fromUtf8(info::webLink.name));
    link->setGeometry(info::rectOf(info::webLink));
    link->setFocusPolicy(Qt::NoFocus);
    // Centred across and at the top, as a classic label draws its text.
    link->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const info::LinkLook& look = info::linkLook;
    QFont font(fromUtf8(look.face), look.points, QFont::Normal);
    font.setUnderline(look.underline);
    link->setFont(font);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, QColor(look.red, look.green, look.blue));
    link->setPalette(palette);
    link->setCursor(pointingHandCursor());
    link->setAccessibleName(webAddress());
    link->setAccessibleDescription(fromUtf8(info::linkDescription));
    return link;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* owner, LinkOpener& opener)
    : QWidget(owner, info::kInfoWindowFlags) {
    info::useInfoWindowRoles();
    info::setUpInfoWindow(*this, info::aboutFrame);
    info::addInfoTextBox(*this, info::aboutTextBox, aboutText())
        ->setAccessibleName(fromUtf8(info::aboutTextName));
    WebLinkLabel* link = addLink(*this);
    addLogo(*this);
    // The address is the stored constant, not whatever the label happens to show.
    connect(link, &WebLinkLabel::clicked, this, [&opener] { opener.open(info::webAddress()); });
}

}  // namespace bastrel
