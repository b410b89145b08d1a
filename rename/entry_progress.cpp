#include "rename/entry_progress.h"

namespace bastrel {

bool EntryProgress::begin(EntryStep step) {
    std::uint32_t now = state_.load();
    while ((now & stoppedBit) == 0) {
        if (state_.compare_exchange_weak(now, static_cast<std::uint32_t>(step))) {
            return true;
        }
    }
    return false;
}

EntryStep EntryProgress::finish() {
    std::uint32_t now = state_.load();
    while (true) {
        const bool stopped = (now & stoppedBit) != 0;
        const std::uint32_t next =
            (stopped ? now : static_cast<std::uint32_t>(EntryStep::done)) | finishedBit;
        if (state_.compare_exchange_weak(now, next)) {
            return stopped ? stepOf(now) : EntryStep::done;
        }
    }
}

EntryStep EntryProgress::stop() {
    const std::uint32_t before = state_.fetch_or(stoppedBit);
    return (before & finishedBit) != 0 ? EntryStep::done : stepOf(before);
}

bool EntryProgress::stopIfUntouched() {
    std::uint32_t now = state_.load();
    while ((now & finishedBit) == 0 && stepOf(now) == EntryStep::untouched) {
        if (state_.compare_exchange_weak(now, now | stoppedBit)) {
            return true;
        }
    }
    return (now & stoppedBit) != 0 && (now & finishedBit) == 0;
}

}  // namespace bastrel
