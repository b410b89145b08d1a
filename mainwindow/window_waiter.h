#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "call_waiter.h"

class QEvent;

namespace bastrel {

// Waits on the window's thread for calls that run on worker threads, and keeps the program
// alive meanwhile: timers, painting and the window system's own events go on, and a busy
// cursor shows once a wait has lasted half a second. The user's input is held back and
// handed on after the wait in the order it came, so that no handler runs inside the one that
// waits. Three things reach the program during a wait: Escape gives the wait up, the menu bar
// and its menus work (so that Exit can end the program), and a window's close box.
// While no window is shown nobody could give a wait up, so then a call that has not answered
// within unattendedLimit is timed out.
class WindowWaiter : public QObject, public CallWaiter {
    Q_OBJECT
public:
    // The waiter of the running application, made on first use.
    static WindowWaiter& instance();
    ~WindowWaiter() override;

    WaitEnd wait(PendingCall& call, std::optional<std::chrono::milliseconds> limit) override;

    bool waiting() const { return !waits_.empty(); }

    // Runs the handler now, or, during a wait, after it in its place among the held input.
    void runOrHold(std::function<void()> handler);

    // Ends the program while a wait is under way: every window is hidden at once and the input
    // held back is dropped; beforeTheEnd runs (it may block while calls under way finish);
    // then the process ends with _exit(0), without waiting for a call that a thread stuck in
    // the kernel may never return from.
    void endProgramDuringWait(const std::function<void()>& beforeTheEnd = {});
    // For tests: what ends the process in place of _exit(0); each wait then ends given up.
    void setProcessEnd(std::function<void()> end) { processEnd_ = std::move(end); }

    // A call that returns within a frame is waited for without handling any event.
    static constexpr std::chrono::milliseconds quietWait{16};
    static constexpr std::chrono::milliseconds busyCursorDelay{500};
    static constexpr std::chrono::milliseconds unattendedLimit{3000};

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    struct Wait {
        bool givenUp = false;
    };
    // Input that arrived during a wait, or a handler that was raised during one.
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        std::function<void()> handler;
    };

    explicit WindowWaiter(QObject* application);
    void showBusyCursor();
    void endWait();
    void postDelivery();

    std::vector<Wait*> waits_;  // the innermost last
    std::deque<Held> held_;
    int delivering_ = 0;
    bool deliveryPosted_ = false;
    bool busyCursorShown_ = false;
    bool ending_ = false;
    std::function<void()> processEnd_;
};

}  // namespace bastrel
