#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "mainwindow/form/call_waiter.h"

namespace bastrel::form {

// What the wait policy needs of a toolkit: its event loop run until a deadline, whether a
// window is shown, the busy cursor, and a call of WaitPolicy::deliverNext() posted to its
// loop. Each toolkit's pump also hands the user's input that comes during a wait to the
// policy (WaitPolicy::giveUp(), hold()) and asks it about input that comes after one
// (queuesBehindHeld()).
class WaitPump {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~WaitPump() = default;

    virtual Clock::time_point now() const { return Clock::now(); }
    // From any thread, without blocking: a pumpUntil() under way returns soon.
    virtual void wakeUp() = 0;
    // Handles the window system's events: returns once it has handled some, after a
    // wakeUp(), or at the deadline (never later), whichever comes first.
    virtual void pumpUntil(std::optional<Clock::time_point> deadline) = 0;
    virtual bool windowShown() const = 0;
    virtual void showBusyCursor(bool shown) = 0;
    // The event loop calls WaitPolicy::deliverNext() once, soon.
    virtual void postDelivery() = 0;
    // Every window of the program is hidden at once, and the window system has taken them
    // down when this returns.
    virtual void hideWindows() = 0;
};

// Waits on the window's thread for calls that run on worker threads, the same way for every
// toolkit, and keeps the program alive meanwhile: the pump handles the window system's
// events, and a busy cursor shows once a wait has lasted busyCursorDelay. The user's input is
// held back and handed on after the wait in the order it came, so that no handler runs inside
// the one that waits; Escape gives the wait up. While no window is shown nobody could give a
// wait up, so then a call that has not answered within unattendedLimit is timed out. Waits
// nest: the innermost is the one that input gives up.
class WaitPolicy : public CallWaiter {
public:
    explicit WaitPolicy(WaitPump& pump) : pump_(pump) {}
    WaitPolicy(const WaitPolicy&) = delete;
    WaitPolicy& operator=(const WaitPolicy&) = delete;

    WaitEnd wait(PendingCall& call, std::optional<std::chrono::milliseconds> limit) override;

    bool waiting() const override { return !waits_.empty(); }
    void setBeforeEvents(std::function<void()> beforeEvents) override {
        beforeEvents_ = std::move(beforeEvents);
    }
    // The innermost wait has been given up: its pump handles no further event.
    bool givenUp() const { return !waits_.empty() && waits_.back()->givenUp; }
    // Escape: the innermost wait ends given up.
    void giveUp();
    // The event loop is ending: every wait ends given up.
    void giveUpEveryWait();
    bool busyCursorShown() const { return busyCursorShown_; }

    // True for input that comes when no wait is under way while input held during one is
    // still to be handed on: it is held too, behind that input.
    bool queuesBehindHeld() const;
    // Holds input (or a handler) that is handed on, by running `replay`, after every wait has
    // ended, in the order it came.
    void hold(std::function<void()> replay);
    // Runs the handler now, or, during a wait or while held input is still to be handed on,
    // after it in its place.
    void runOrHold(std::function<void()> handler) override;
    // Hands on the next held item (the pump's posted delivery). The next delivery is posted
    // first, so that a modal loop that the item opens hands on the rest.
    void deliverNext();

    // Ends the program while a wait is under way: every window is hidden at once and the input
    // held back is dropped; beforeTheEnd runs (it may block while calls under way finish);
    // then the process ends with _Exit(0), without waiting for a call that a thread stuck in
    // the system may never return from. A second end during the first does nothing.
    void endProgramDuringWait(const std::function<void()>& beforeTheEnd = {}) override;
    // For tests: what ends the process in place of _Exit(0); each wait then ends given up.
    void setProcessEnd(std::function<void()> end) { processEnd_ = std::move(end); }

    // A call that returns within a frame is waited for without handling any event.
    static constexpr std::chrono::milliseconds quietWait{16};
    static constexpr std::chrono::milliseconds busyCursorDelay{500};
    static constexpr std::chrono::milliseconds unattendedLimit{3000};

private:
    struct Wait {
        bool givenUp = false;
    };

    void endWait();
    void postDelivery();

    WaitPump& pump_;
    std::vector<Wait*> waits_;  // the innermost last
    std::deque<std::function<void()>> held_;
    int delivering_ = 0;
    bool deliveryPosted_ = false;
    bool busyCursorShown_ = false;
    bool ending_ = false;
    std::function<void()> processEnd_;
    std::function<void()> beforeEvents_;
};

}  // namespace bastrel::form
