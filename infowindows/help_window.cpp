#include "help_window.h"

#include "bastrel_resources.h"
#include "info_accessibility.h"
#include "info_texts.h"
#include "info_window_parts.h"

namespace bastrel {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, info::kInfoWindowFlags) {
    info::useInfoWindowRoles();
    info::setUpInfoWindow(*this, info::helpFrame);
    info::addInfoTextBox(*this, info::helpTextBox, helpText())
        ->setAccessibleName(QString::fromUtf8(info::helpTextName.data(),
                                              static_cast<qsizetype>(info::helpTextName.size())));
}

}  // namespace bastrel
