#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "rename/entry_progress.h"

namespace bastrel::form {

// Late outcomes of rename runs, handed from the worker that found one out to the window's
// thread: the worker leaves it here and wakes that thread, which takes what came.
class LateOutcomeMail : public LateOutcomes {
public:
    // Any thread.
    void tell(LateOutcome outcome) override;

    // The window's thread: everything that came since the last take.
    std::vector<LateOutcome> take();

    // How a worker wakes the window's thread; it must not block. Empty once the window goes:
    // when this returns, no worker calls the last one any more.
    void setWakeUp(std::function<void()> wakeUp);

private:
    std::mutex mutex_;
    std::vector<LateOutcome> outcomes_;
    std::function<void()> wakeUp_;
};

}  // namespace bastrel::form
