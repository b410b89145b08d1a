#include "about_window.h"

#include <QLabel>

#include "bastrel_resources.h"
#include "info_accessibility.h"
#include "info_texts.h"
#include "info_window_parts.h"
#include "logo_label.h"
#include "web_link_label.h"

namespace bastrel {

namespace {

constexpr int kLinkPointSize = 12;
const QColor kLinkColour(0, 0, 255);

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* addLogo(QWidget& window) {
    auto* logo = new LogoLabel(&window);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setGeometry(info::rectFromTwips(120, 120, 1530, 645));
    logo->setFrameStyle(QFrame::Box | QFrame::Plain);
    logo->setLineWidth(1);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setAccessibleName(fromUtf8(info::logoName));
    return logo;
}

WebLinkLabel* addLink(QWidget& window) {
    auto* link = new WebLinkLabel(webAddress(), &window);
    link->setObjectName(QStringLiteral("Label1"));
    link->setGeometry(info::rectFromTwips(1680, 240, 2895, 375));
    link->setFocusPolicy(Qt::NoFocus);
    // Centred across and at the top, as a classic label draws its text.
    link->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(QStringLiteral("Tahoma"), kLinkPointSize, QFont::Normal);
    font.setUnderline(true);
    link->setFont(font);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, kLinkColour);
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
    info::setUpInfoWindow(*this, QStringLiteral("Form2"), QStringLiteral("О программе"),
                          info::sizeFromTwips(4695, 3015));
    info::addInfoTextBox(*this, info::rectFromTwips(120, 840, 4455, 2055), aboutText())
        ->setAccessibleName(fromUtf8(info::aboutTextName));
    WebLinkLabel* link = addLink(*this);
    addLogo(*this);
    // The address is the stored constant, not whatever the label happens to show.
    connect(link, &WebLinkLabel::clicked, this, [&opener] { opener.open(info::webAddress()); });
}

}  // namespace bastrel
