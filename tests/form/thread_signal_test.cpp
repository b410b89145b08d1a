// The lock and condition that a waiter and a worker sleep on.
#include "mainwindow/form/thread_signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace bastrel {

namespace {

using namespace std::chrono_literals;
using Clock = ThreadSignal::Clock;

TEST(ThreadSignalTest, ASleeperWakesWhenAnotherThreadMakesTheConditionHold) {
    ThreadSignal signal;
    bool ready = false;
    std::thread other([&] {
        std::this_thread::sleep_for(20ms);
        {
            const std::lock_guard lock(signal);
            ready = true;
        }
        signal.wakeAll();
    });
    const Clock::time_point start = Clock::now();
    bool held = false;
    {
        const std::lock_guard lock(signal);
        held = signal.waitFor(10s, [&] { return ready; });
    }
    other.join();
    EXPECT_TRUE(held);
    EXPECT_LT(Clock::now() - start, 5s) << "the sleeper slept on after the wake";
}

TEST(ThreadSignalTest, ASleeperThatNobodyWakesGivesUpOnceItsTimeHasPassed) {
    ThreadSignal signal;
    const Clock::time_point start = Clock::now();
    bool held = true;
    {
        const std::lock_guard lock(signal);
        held = signal.waitFor(30ms, [] { return false; });
    }
    EXPECT_FALSE(held);
    EXPECT_GE(Clock::now() - start, 30ms);
}

TEST(ThreadSignalTest, EveryThreadThatSleepsWithoutATimeWakes) {
    ThreadSignal signal;
    bool ready = false;
    std::atomic<int> woken{0};
    std::thread sleepers[3];
    for (std::thread& sleeper : sleepers) {
        sleeper = std::thread([&] {
            const std::lock_guard lock(signal);
            signal.wait([&] { return ready; });
            ++woken;
        });
    }
    std::this_thread::sleep_for(20ms);
    {
        const std::lock_guard lock(signal);
        ready = true;
    }
    signal.wakeAll();
    for (std::thread& sleeper : sleepers) {
        sleeper.join();
    }
    EXPECT_EQ(woken.load(), 3);
}

}  // namespace

}  // namespace bastrel
