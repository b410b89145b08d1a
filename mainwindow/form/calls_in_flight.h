#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "rename/entry_progress.h"

namespace bastrel::form {

// The file calls of rename runs that the window waits for now. When the program ends during
// such a wait, each file is left wholly handled or untouched: calls that have changed nothing
// yet are stopped, the others go on for as long as the file system answers each of them
// within a limit.
class CallsInFlight {
public:
    using Clock = std::chrono::steady_clock;

    // Holds the calls of one entry in the list while the window waits for them.
    class Scope {
    public:
        Scope(CallsInFlight& calls, EntryProgress& progress);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CallsInFlight& calls_;
        EntryProgress& progress_;
    };

    // Blocks until every entry's calls are stopped or have returned. Calls that leave a call
    // unanswered for the limit (from the later of now and its last answer) are abandoned and
    // stopped: no further call of theirs begins. False when some were abandoned.
    bool finishBeforeTheEnd(Clock::duration limit);

    bool empty() const { return entries_.empty(); }

    // How time is read and let pass while it waits; tests put a clock of their own here.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    std::function<void(Clock::duration)> pause;

private:
    bool finish(EntryProgress& entry, Clock::duration limit);

    std::vector<EntryProgress*> entries_;
};

}  // namespace bastrel::form
