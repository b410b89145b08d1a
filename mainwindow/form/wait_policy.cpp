#include "mainwindow/form/wait_policy.h"

#include <algorithm>
#include <cstdlib>

namespace bastrel::form {

WaitEnd WaitPolicy::wait(PendingCall& call, std::optional<std::chrono::milliseconds> limit) {
    const WaitPump::Clock::time_point started = pump_.now();
    if (call.waitDone(limit ? std::min(*limit, quietWait) : quietWait)) {
        return WaitEnd::done;
    }
    if (const std::function<void()> beforeEvents = beforeEvents_) {
        beforeEvents();
    }
    if (!pump_.windowShown()) {
        limit = std::min(limit.value_or(unattendedLimit), unattendedLimit);
    }
    Wait current;
    waits_.push_back(&current);
    call.onChange([&pump = pump_] { pump.wakeUp(); });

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
        std::optional<WaitPump::Clock::time_point> deadline;
        const WaitPump::Clock::duration passed = pump_.now() - started;
        if (limit && !call.answered()) {
            if (passed >= *limit) {
                end = WaitEnd::timedOut;
                break;
            }
            deadline = started + *limit;
        }
        if (!busyCursorShown_) {
            if (passed >= busyCursorDelay) {
                busyCursorShown_ = true;
                pump_.showBusyCursor(true);
            } else {
                const auto busy = started + busyCursorDelay;
                deadline = deadline ? std::min(*deadline, busy) : busy;
            }
        }
        pump_.pumpUntil(deadline);
    }
    call.onChange({});
    waits_.pop_back();
    endWait();
    return end;
}

void WaitPolicy::giveUp() {
    if (!waits_.empty()) {
        waits_.back()->givenUp = true;
    }
}

void WaitPolicy::giveUpEveryWait() {
    for (Wait* wait : waits_) {
        wait->givenUp = true;
    }
}

void WaitPolicy::endWait() {
    if (!waits_.empty()) {
        return;
    }
    ending_ = false;  // a test's end of the process has returned
    if (busyCursorShown_) {
        busyCursorShown_ = false;
        pump_.showBusyCursor(false);
    }
    postDelivery();
}

bool WaitPolicy::queuesBehindHeld() const {
    return waits_.empty() && !held_.empty() && delivering_ == 0;
}

void WaitPolicy::hold(std::function<void()> replay) {
    held_.push_back(std::move(replay));
    if (waits_.empty()) {
        postDelivery();
    }
}

void WaitPolicy::runOrHold(std::function<void()> handler) {
    if (waits_.empty() && held_.empty()) {
        handler();
        return;
    }
    hold(std::move(handler));
}

void WaitPolicy::postDelivery() {
    if (!deliveryPosted_ && !held_.empty()) {
        deliveryPosted_ = true;
        pump_.postDelivery();
    }
}

void WaitPolicy::deliverNext() {
    deliveryPosted_ = false;
    if (!waits_.empty() || held_.empty()) {
        return;  // the end of the wait posts it again
    }
    std::function<void()> next = std::move(held_.front());
    held_.pop_front();
    postDelivery();
    struct Delivering {
        int& count;
        explicit Delivering(int& delivering) : count(++delivering) {}
        ~Delivering() { --count; }
    } delivering(delivering_);
    next();
}

void WaitPolicy::endProgramDuringWait(const std::function<void()>& beforeTheEnd) {
    if (ending_) {
        return;
    }
    ending_ = true;
    held_.clear();
    pump_.hideWindows();
    if (beforeTheEnd) {
        beforeTheEnd();
    }
    if (!processEnd_) {
        std::_Exit(0);
    }
    processEnd_();
    giveUpEveryWait();
}

}  // namespace bastrel::form
