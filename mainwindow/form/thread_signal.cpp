#include "mainwindow/form/thread_signal.h"

#include <algorithm>

namespace bastrel {

namespace {

// A sleep ends at least this often, so that no deadline overflows; the waits look again.
ThreadSignal::Clock::duration longestSleep(ThreadSignal::Clock::duration timeout) {
    return std::min<ThreadSignal::Clock::duration>(timeout, std::chrono::hours(1));
}

}  // namespace

#ifdef _WIN32

void ThreadSignal::lock() {
    ::AcquireSRWLockExclusive(&lock_);
}

void ThreadSignal::unlock() {
    ::ReleaseSRWLockExclusive(&lock_);
}

void ThreadSignal::wakeAll() {
    ::WakeAllConditionVariable(&condition_);
}

void ThreadSignal::sleepFor(Clock::duration timeout) {
    // Whole milliseconds, rounded up so that a short time left does not spin.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(longestSleep(timeout));
    ::SleepConditionVariableSRW(
        &condition_, &lock_, static_cast<DWORD>(std::max<long long>(milliseconds.count(), 1)), 0);
}

#else

void ThreadSignal::lock() {
    mutex_.lock();
}

void ThreadSignal::unlock() {
    mutex_.unlock();
}

void ThreadSignal::wakeAll() {
    condition_.notify_all();
}

void ThreadSignal::sleepFor(Clock::duration timeout) {
    std::unique_lock held(mutex_, std::adopt_lock);
    condition_.wait_for(held, longestSleep(timeout));
    held.release();
}

#endif

}  // namespace bastrel
