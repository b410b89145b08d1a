#include "help_window.h"

#include "bastrel_resources.h"
#include "info_accessibility.h"
#include "info_texts.h"
#include "info_window_parts.h"

namespace bastrel {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, info::kInfoWindowFlags) {
    info::useInfoWindowRoles();
    info::setUpInfoWindow(*this, QStringLiteral("Form3"), QStringLiteral("Помощь"),
                          info::sizeFromTwips(4575, 4575));
    info::addInfoTextBox(*this, info::rectFromTwips(120, 120, 4335, 4335), helpText())
        ->setAccessibleName(QString::fromUtf8(info::helpTextName.data(),
                                              static_cast<qsizetype>(info::helpTextName.size())));
}

}  // namespace bastrel
