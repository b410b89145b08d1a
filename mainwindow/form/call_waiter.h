#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace bastrel {

// A call that runs on a worker thread, as its waiter sees it.
class PendingCall {
public:
    virtual ~PendingCall() = default;

    virtual bool done() const = 0;
    // True once the call has told that the file system answered it (see CallProgress), or
    // is done.
    virtual bool answered() const = 0;
    // Blocks the calling thread until the call is done or the time has passed; true when done.
    virtual bool waitDone(std::chrono::steady_clock::duration timeout) const = 0;
    // wakeUp runs on the worker's thread when the call is done or answers, at once when it
    // already is; it must not block. A waiter clears it (an empty function) before its wait
    // returns, so that a call it gave up never reaches it.
    virtual void onChange(std::function<void()> wakeUp) = 0;
};

// What a call may tell its waiter while it runs.
class CallProgress {
public:
    virtual ~CallProgress() = default;
    // The file system answered: a limit on the wait no longer applies.
    virtual void markAnswered() = 0;
};

enum class WaitEnd {
    done,      // the call returned
    givenUp,   // the user gave the wait up, or the program is ending
    timedOut,  // the call did not answer within the limit
};

// Waits for a call that may block in the file system, in the way the window's toolkit
// needs: the window stays alive meanwhile. A waiter that waits on the calling thread alone
// is never seen waiting by the window's handlers.
class CallWaiter {
public:
    virtual ~CallWaiter() = default;
    // With a limit, a call that has not answered when it passes is timed out.
    virtual WaitEnd wait(PendingCall& call, std::optional<std::chrono::milliseconds> limit) = 0;

    // True while a wait is under way.
    virtual bool waiting() const { return false; }
    // Runs in each wait that goes on to handle events, before the first of them: what the
    // window put off showing is shown before it may be painted (empty: nothing runs).
    virtual void setBeforeEvents(std::function<void()> /*beforeEvents*/) {}
    // Runs the handler now, or after the waits under way, in its place among the user's input
    // that they held back.
    virtual void runOrHold(std::function<void()> handler) { handler(); }
    // Ends the program during a wait (see form::WaitPolicy).
    virtual void endProgramDuringWait(const std::function<void()>& /*beforeTheEnd*/) {}
};

}  // namespace bastrel
