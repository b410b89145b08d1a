#include "mainwindow/qt/screen_reader.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtGlobal>

#include "mainwindow/form/accessible_texts.h"
#include "mainwindow/qt/main_window.h"

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#elif !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#endif

namespace bastrel {

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void nameControlsForScreenReaders(MainWindow& window) {
    for (const form::AccessibleText& text : form::accessibleTexts) {
        QWidget* widget = text.control == "Form1" ? &window : window.control(text.control);
        if (widget == nullptr) {
            continue;
        }
        if (!text.name.empty()) {
            widget->setAccessibleName(fromUtf8(text.name));
        }
        if (!text.description.empty()) {
            widget->setAccessibleDescription(fromUtf8(text.description));
        }
        // Qt names a combo box on Linux by its current text and takes the name that a screen
        // reader says first from the label of which it is the buddy: a label that is never
        // shown gives it one.
        if (auto* combo = qobject_cast<QComboBox*>(widget);
            combo != nullptr && !text.name.empty()) {
            auto* label = new QLabel(fromUtf8(text.name), combo->parentWidget());
            label->setObjectName(combo->objectName() + QStringLiteral("_name"));
            label->setBuddy(combo);
            label->hide();
            if (QLineEdit* edit = combo->lineEdit()) {
                edit->setAccessibleName(fromUtf8(text.name));
            }
        }
    }
}

void ScreenReaderAnnouncer::announce(const std::string& text) {
    if (!source_ || !QAccessible::isActive()) {
        return;
    }
    const QString message = QString::fromStdString(text);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(source_.data(), message);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#elif !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // Qt 6.4's AT-SPI bridge has no announcements yet: the program sends the bus's own
    // Announcement event, on the bridge's connection, from the object the bridge shows for
    // the widget, as later Qt versions do.
    QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface* source = QAccessible::queryAccessibleInterface(source_.data());
    if (!bus.isConnected() || source == nullptr) {
        return;
    }
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                         QString::number(QAccessible::uniqueId(source));
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("Announcement"));
    constexpr int polite = 1;  // ATSPI_LIVE_POLITE
    // Kind, politeness, nothing, the text, and no properties: the bus's "siiva{sv}" form.
    signal << QString() << polite << 0 << QVariant::fromValue(QDBusVariant(message))
           << QVariantMap();
    bus.send(signal);
#endif
}

}  // namespace bastrel
