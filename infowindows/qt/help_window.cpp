#include "infowindows/qt/help_window.h"

#include "infowindows/qt/accessibility.h"
#include "infowindows/qt/window_parts.h"
#include "resources/bastrel_resources.h"
#include "resources/texts/info_texts.h"

namespace bastrel {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, info::kInfoWindowFlags) {
    info::useInfoWindowRoles();
    info::setUpInfoWindow(*this, info::helpFrame);
    info::addInfoTextBox(*this, info::helpTextBox, helpText())
        ->setAccessibleName(QString::fromUtf8(info::helpTextName.data(),
                                              static_cast<qsizetype>(info::helpTextName.size())));
}

}  // namespace bastrel
