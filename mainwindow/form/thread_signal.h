#pragma once

#include <chrono>
#ifdef _WIN32
#include <windows.h>
#else
#include <condition_variable>
#include <mutex>
#endif

namespace bastrel {

// A lock with a condition that a thread sleeps on until another one wakes it, as std::mutex
// with std::condition_variable. On Windows it is the system's slim lock and condition
// variable: MinGW's std::condition_variable wakes its sleeper through a semaphore, which took
// 0.4 ms under Wine here, against 0.07 ms for these.
class ThreadSignal {
public:
    using Clock = std::chrono::steady_clock;

    ThreadSignal() = default;
    ThreadSignal(const ThreadSignal&) = delete;
    ThreadSignal& operator=(const ThreadSignal&) = delete;

    void lock();
    void unlock();

    // With the lock held: sleeps, the lock let go meanwhile, until the condition holds or the
    // time has passed. True when the condition holds.
    template <typename Condition>
    bool waitFor(Clock::duration timeout, Condition condition) {
        const Clock::time_point start = Clock::now();
        while (!condition()) {
            const Clock::duration passed = Clock::now() - start;
            if (passed >= timeout) {
                return false;
            }
            sleepFor(timeout - passed);
        }
        return true;
    }
    template <typename Condition>
    void wait(Condition condition) {
        while (!condition()) {
            sleepFor(Clock::duration::max());
        }
    }

    // Wakes every thread that sleeps on the signal; the lock need not be held.
    void wakeAll();

private:
    // May also end early, for nothing.
    void sleepFor(Clock::duration timeout);

#ifdef _WIN32
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
#else
    std::mutex mutex_;
    std::condition_variable condition_;
#endif
};

}  // namespace bastrel
