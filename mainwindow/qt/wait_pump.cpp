#include "mainwindow/qt/wait_pump.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace bastrel {

namespace {

QEvent::Type deliveryEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool isMouseEvent(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        default:
            return false;
    }
}

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::ContextMenu:
            return true;
        default:
            return isMouseEvent(type);
    }
}

bool isEscapePress(const QEvent& event) {
    return event.type() == QEvent::KeyPress &&
           static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape;
}

QWidget* widgetOfWindow(const QWindow* window) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.begin(), windows.end(), [&](const QWidget* widget) {
        return widget->windowHandle() == window;
    });
    return found == windows.end() ? nullptr : *found;
}

// The widget that a mouse event is for: the receiver itself, or the widget under the mouse
// in the receiving window.
QWidget* mouseTarget(QObject* receiver, const QEvent& event) {
    if (auto* widget = qobject_cast<QWidget*>(receiver)) {
        return widget;
    }
    QWidget* window = widgetOfWindow(qobject_cast<QWindow*>(receiver));
    if (window == nullptr) {
        return nullptr;
    }
    const QPoint position = static_cast<const QMouseEvent&>(event).position().toPoint();
    QWidget* child = window->childAt(position);
    return child != nullptr ? child : window;
}

// Input for the menu bar or for an open menu: it is let through, so that the menu works.
bool goesToAMenu(QObject* receiver, const QEvent& event) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return qobject_cast<QMenu*>(popup) != nullptr;
    }
    if (!isMouseEvent(event.type())) {
        return false;
    }
    for (QWidget* widget = mouseTarget(receiver, event); widget != nullptr;
         widget = widget->parentWidget()) {
        if (qobject_cast<QMenuBar*>(widget) != nullptr) {
            return true;
        }
    }
    return false;
}

// Hands held input on as if it came just now.
std::function<void()> replayOf(QObject* receiver, const QEvent& event) {
    return [receiver = QPointer<QObject>(receiver), held = std::shared_ptr<QEvent>(event.clone())] {
        if (receiver) {
            QCoreApplication::sendEvent(receiver, held.get());
        }
    };
}

class QtWaitPump : public QObject, public form::WaitPump {
public:
    explicit QtWaitPump(QObject* application)
        : QObject(application), dispatcher_(QAbstractEventDispatcher::instance(thread())) {
        application->installEventFilter(this);
        deadline_.setSingleShot(true);
        deadline_.setTimerType(Qt::PreciseTimer);
    }

    form::WaitPolicy& policy() { return policy_; }

    void wakeUp() override { dispatcher_->wakeUp(); }

    // The timer only wakes the loop.
    void pumpUntil(std::optional<Clock::time_point> deadline) override {
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now());
            deadline_.start(static_cast<int>(std::max<std::int64_t>(left.count(), 0)) + 1);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    bool windowShown() const override {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(),
                           [](const QWidget* window) { return window->isVisible(); });
    }

    void showBusyCursor(bool shown) override {
        if (shown) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        } else {
            QGuiApplication::restoreOverrideCursor();
        }
    }

    void postDelivery() override { QCoreApplication::postEvent(this, new QEvent(deliveryEvent())); }

    // Lets the window system take the windows down before the process goes.
    void hideWindows() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->hide();
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!isUserInput(event->type())) {
            return false;
        }
        if (!policy_.waiting()) {
            if (!policy_.queuesBehindHeld()) {
                return false;
            }
        } else {
            if (goesToAMenu(receiver, *event)) {
                return false;
            }
            if (isEscapePress(*event)) {
                policy_.giveUp();
                return true;
            }
        }
        policy_.hold(replayOf(receiver, *event));
        return true;
    }

    void customEvent(QEvent* event) override {
        if (event->type() == deliveryEvent()) {
            policy_.deliverNext();
        } else {
            QObject::customEvent(event);
        }
    }

private:
    QAbstractEventDispatcher* dispatcher_;
    QTimer deadline_;
    form::WaitPolicy policy_{*this};
};

}  // namespace

form::WaitPolicy& windowWaiter() {
    static QPointer<QtWaitPump> pump;
    if (!pump) {
        pump = new QtWaitPump(QCoreApplication::instance());
    }
    return pump->policy();
}

}  // namespace bastrel
