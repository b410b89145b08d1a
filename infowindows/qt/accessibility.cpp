#include "infowindows/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "infowindows/qt/web_link_label.h"

namespace bastrel::info {

namespace {

// The link: pressed through the screen reader, it is clicked as by the mouse.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(WebLinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            emit static_cast<WebLinkLabel*>(widget())->clicked();
        }
    }
};

// Qt asks with the object's class name, then with those of its base classes.
QAccessibleInterface* roleFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (className == QLatin1String("bastrel::WebLinkLabel")) {
        return new LinkAccessible(static_cast<WebLinkLabel*>(widget));
    }
    if ((className == QLatin1String("bastrel::AboutWindow") ||
         className == QLatin1String("bastrel::HelpWindow")) &&
        widget->isWindow()) {
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    }
    return nullptr;
}

}  // namespace

void useInfoWindowRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace bastrel::info
