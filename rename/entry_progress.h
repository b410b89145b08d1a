#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "rename/attributes.h"

namespace bastrel {

// The file calls of one entry in their order: where they stand.
enum class EntryStep : std::uint32_t {
    untouched,            // the folder's check and the attribute read: nothing changed yet
    resettingAttributes,  // the attributes reset to normal before the rename
    moving,               // the rename
    settingAttributes,    // the attribute word on the new name
    restoringAttributes,  // the attributes given back after a failed rename
    done,                 // every call has returned
};

// What the file calls of one entry, made on a worker thread, share with the run that waits
// for them. The run can stop them between two calls; a call already made goes on until the
// file system answers it.
class EntryProgress {
public:
    EntryProgress() = default;
    // A copy starts afresh: it is the progress of another entry.
    EntryProgress(const EntryProgress&) {}
    EntryProgress& operator=(const EntryProgress&) = delete;

    // The worker, before each call that changes the file: false once stopped, and then
    // neither this call nor any later one is made.
    bool begin(EntryStep step);
    // The worker, once its calls have returned: the step that was under way when the run
    // stopped them, or done when nobody stopped them.
    EntryStep finish();

    // The run, when it no longer waits: no call begins after this. Gives the step under way
    // then: untouched when the file has not been changed, done when every call returned.
    EntryStep stop();
    // Stops the calls if none of them has changed the file yet. True while they are stopped
    // (now or before) and have not all returned: no call of theirs begins any more.
    bool stopIfUntouched();

    // Changes whenever a call answers; for one that waits for them to end.
    std::uint32_t state() const { return state_.load(); }
    bool finished() const { return (state_.load() & finishedBit) != 0; }

    // For the calls of the next entry, once the last ones have returned.
    void reset() { state_.store(0); }

private:
    static constexpr std::uint32_t stepBits = 0xFF;
    static constexpr std::uint32_t stoppedBit = 0x100;
    static constexpr std::uint32_t finishedBit = 0x200;

    static EntryStep stepOf(std::uint32_t state) {
        return static_cast<EntryStep>(state & stepBits);
    }

    std::atomic<std::uint32_t> state_{0};
};

// What became of a file whose calls were still under way when the run stopped waiting for
// them, found out once they returned. Names as the file list and the file system give them.
struct LateOutcome {
    enum class Name { old, renamed, neither };
    std::string oldName;
    std::string newName;
    Name name = Name::old;
    AttributeWord attributes = attribute::normal;  // as the calls left them
    AttributeWord before = attribute::normal;      // what the file bore before the run
    AttributeWord asked = attribute::normal;       // the run's attribute word
};

// Where the late outcomes of a run go. tell() is called on the worker thread that found one
// out, perhaps after the run has ended.
class LateOutcomes {
public:
    virtual ~LateOutcomes() = default;
    virtual void tell(LateOutcome outcome) = 0;
};

}  // namespace bastrel
