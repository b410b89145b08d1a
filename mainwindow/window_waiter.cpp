#include "window_waiter.h"

#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace bastrel {

namespace {

using Clock = std::chrono::steady_clock;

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

bool anyWindowShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* window) { return window->isVisible(); });
}

}  // namespace

WindowWaiter& WindowWaiter::instance() {
    static QPointer<WindowWaiter> waiter;
    if (!waiter) {
        waiter = new WindowWaiter(QCoreApplication::instance());
    }
    return *waiter;
}

WindowWaiter::WindowWaiter(QObject* application) : QObject(application) {
    application->installEventFilter(this);
}

WindowWaiter::~WindowWaiter() = default;

WaitEnd WindowWaiter::wait(PendingCall& call, std::optional<std::chrono::milliseconds> limit) {
    const Clock::time_point started = Clock::now();
    if (call.waitDone(limit ? std::min(*limit, quietWait) : quietWait)) {
        return WaitEnd::done;
    }
    if (!anyWindowShown()) {
        limit = std::min(limit.value_or(unattendedLimit), unattendedLimit);
    }
    const auto left = [&](std::chrono::milliseconds span) {
        const auto passed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        return static_cast<int>(std::max(span - passed, std::chrono::milliseconds::zero()).count());
    };

    Wait current;
    waits_.push_back(&current);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
    call.onChange([dispatcher] { dispatcher->wakeUp(); });
    QTimer busyCursor;
    busyCursor.setSingleShot(true);
    connect(&busyCursor, &QTimer::timeout, this, &WindowWaiter::showBusyCursor);
    busyCursor.start(left(busyCursorDelay));
    QTimer limitPassed;  // only wakes the loop below
    limitPassed.setSingleShot(true);
    limitPassed.setTimerType(Qt::PreciseTimer);

    WaitEnd end = WaitEnd::done;
    while (true) {
        if (call.done()) {
            end = WaitEnd::done;
            break;
        }
        if (current.givenUp) {
            end = WaitEnd::givenUp;
            break;
        }
        if (limit && !call.answered()) {
            if (Clock::now() - started >= *limit) {
                end = WaitEnd::timedOut;
                break;
            }
            if (!limitPassed.isActive()) {
                limitPassed.start(left(*limit) + 1);
            }
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    call.onChange({});
    waits_.pop_back();
    endWait();
    return end;
}

void WindowWaiter::showBusyCursor() {
    if (!busyCursorShown_ && !waits_.empty()) {
        busyCursorShown_ = true;
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }
}

void WindowWaiter::endWait() {
    if (!waits_.empty()) {
        return;
    }
    ending_ = false;  // a test's end of the process has returned
    if (busyCursorShown_) {
        busyCursorShown_ = false;
        QGuiApplication::restoreOverrideCursor();
    }
    postDelivery();
}

void WindowWaiter::runOrHold(std::function<void()> handler) {
    if (waits_.empty()) {
        handler();
        return;
    }
    held_.push_back({nullptr, nullptr, std::move(handler)});
}

void WindowWaiter::endProgramDuringWait(const std::function<void()>& beforeTheEnd) {
    if (ending_) {
        return;
    }
    ending_ = true;
    held_.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    // Lets the window system take the windows down before the process goes.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (beforeTheEnd) {
        beforeTheEnd();
    }
    if (!processEnd_) {
        ::_exit(0);
    }
    processEnd_();
    for (Wait* wait : waits_) {
        wait->givenUp = true;
    }
}

bool WindowWaiter::eventFilter(QObject* receiver, QEvent* event) {
    if (!isUserInput(event->type())) {
        return false;
    }
    if (waits_.empty()) {
        // After a wait, new input queues behind the input held during it.
        if (held_.empty() || delivering_ > 0) {
            return false;
        }
    } else {
        if (goesToAMenu(receiver, *event)) {
            return false;
        }
        if (isEscapePress(*event)) {
            waits_.back()->givenUp = true;
            return true;
        }
    }
    held_.push_back({receiver, std::unique_ptr<QEvent>(event->clone()), {}});
    return true;
}

void WindowWaiter::postDelivery() {
    if (!deliveryPosted_ && !held_.empty()) {
        deliveryPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(deliveryEvent()));
    }
}

// Hands on one held item at a time, each from the event loop, as if it came just now. The
// next is posted first, so that a modal loop that the item opens hands on the rest.
void WindowWaiter::customEvent(QEvent* event) {
    if (event->type() != deliveryEvent()) {
        QObject::customEvent(event);
        return;
    }
    deliveryPosted_ = false;
    if (!waits_.empty() || held_.empty()) {
        return;  // the end of the wait posts it again
    }
    Held next = std::move(held_.front());
    held_.pop_front();
    postDelivery();
    ++delivering_;
    if (next.handler) {
        next.handler();
    } else if (next.receiver) {
        QCoreApplication::sendEvent(next.receiver, next.event.get());
    }
    --delivering_;
}

}  // namespace bastrel
