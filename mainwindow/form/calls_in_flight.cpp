#include "mainwindow/form/calls_in_flight.h"

#include <algorithm>
#include <thread>

namespace bastrel::form {

namespace {

// How often the end of the program looks whether the calls have answered.
constexpr std::chrono::milliseconds lookEvery{5};

}  // namespace

CallsInFlight::Scope::Scope(CallsInFlight& calls, EntryProgress& progress)
    : calls_(calls), progress_(progress) {
    calls_.entries_.push_back(&progress_);
}

CallsInFlight::Scope::~Scope() {
    std::erase(calls_.entries_, &progress_);
}

bool CallsInFlight::finishBeforeTheEnd(Clock::duration limit) {
    bool allReturned = true;
    for (EntryProgress* entry : entries_) {
        allReturned = finish(*entry, limit) && allReturned;
    }
    return allReturned;
}

bool CallsInFlight::finish(EntryProgress& entry, Clock::duration limit) {
    if (entry.stopIfUntouched()) {
        return true;
    }
    std::uint32_t seen = entry.state();
    Clock::time_point answered = now();
    while (!entry.finished()) {
        const std::uint32_t state = entry.state();
        if (state != seen) {
            seen = state;
            answered = now();
        } else if (now() - answered >= limit) {
            entry.stop();
            return false;
        }
        if (pause) {
            pause(lookEvery);
        } else {
            std::this_thread::sleep_for(lookEvery);
        }
    }
    return true;
}

}  // namespace bastrel::form
