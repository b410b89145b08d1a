// Calls on worker threads, as a waiter without a toolkit sees them.
#include "mainwindow/form/blocking_call.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/support/gate.h"

namespace bastrel {

namespace {

using namespace std::chrono_literals;
using testing::SharedGate;

// Waits on its own thread, up to a time, then gives up.
class TimedWaiter : public CallWaiter {
public:
    explicit TimedWaiter(std::chrono::milliseconds patience) : patience_(patience) {}
    WaitEnd wait(PendingCall& call, std::optional<std::chrono::milliseconds>) override {
        return call.waitDone(patience_) ? WaitEnd::done : WaitEnd::givenUp;
    }

private:
    std::chrono::milliseconds patience_;
};

// Tells when it is destroyed.
struct Watched {
    explicit Watched(std::shared_ptr<std::atomic<bool>> destroyed)
        : destroyed(std::move(destroyed)) {}
    Watched(Watched&& other) noexcept : destroyed(std::move(other.destroyed)) {}
    ~Watched() {
        if (destroyed) {
            *destroyed = true;
        }
    }
    std::shared_ptr<std::atomic<bool>> destroyed;
};

template <typename Condition>
bool becomes(Condition condition, std::chrono::milliseconds within = 5s) {
    const auto end = std::chrono::steady_clock::now() + within;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(BlockingCallTest, RunsOnAnotherThreadAndGivesItsResult) {
    TimedWaiter waiter(5s);
    const auto caller = std::this_thread::get_id();
    const auto waited = callAndWait(waiter, [] { return std::this_thread::get_id(); });
    ASSERT_EQ(waited.end, WaitEnd::done);
    ASSERT_TRUE(waited.result.has_value());
    EXPECT_NE(*waited.result, caller);
}

TEST(BlockingCallTest, ThrowsTheExceptionOfTheWork) {
    TimedWaiter waiter(5s);
    EXPECT_THROW(callAndWait(waiter, []() -> int { throw std::runtime_error("unreadable"); }),
                 std::runtime_error);
}

// A call stuck for good keeps its worker: later calls get others, and the stuck one counts
// as unfinished until it returns.
TEST(BlockingCallTest, ACallThatNeverReturnsHoldsUpNoOtherCall) {
    SharedGate gate;
    TimedWaiter impatient(50ms);
    TimedWaiter patient(5s);
    const std::size_t before = unfinishedWorkerTasks();

    const auto stuck = callAndWait(impatient, [gate = gate.shared()] {
        gate->pass();
        return 1;
    });
    ASSERT_EQ(stuck.end, WaitEnd::givenUp);
    ASSERT_TRUE(gate->reached(5s));
    EXPECT_FALSE(stuck.result.has_value());
    EXPECT_EQ(unfinishedWorkerTasks(), before + 1);
    for (int i = 0; i < 3; ++i) {
        const auto later = callAndWait(patient, [i] { return i; });
        ASSERT_EQ(later.end, WaitEnd::done);
        EXPECT_EQ(later.result, i);
    }

    gate->open();
    EXPECT_TRUE(becomes([&] { return unfinishedWorkerTasks() == before; }));
}

// The result of a call given up, and what its work captured, go when the worker returns.
TEST(BlockingCallTest, TheResultOfACallGivenUpIsDroppedWhenItReturns) {
    SharedGate gate;
    auto resultDestroyed = std::make_shared<std::atomic<bool>>(false);
    auto capturesDestroyed = std::make_shared<std::atomic<bool>>(false);
    TimedWaiter impatient(20ms);
    {
        const auto waited =
            callAndWait(impatient, [gate = gate.shared(), resultDestroyed,
                                    captured = std::make_shared<Watched>(capturesDestroyed)] {
                gate->pass();
                return Watched(resultDestroyed);
            });
        ASSERT_EQ(waited.end, WaitEnd::givenUp);
    }
    ASSERT_TRUE(gate->reached(5s));
    EXPECT_FALSE(*capturesDestroyed);

    gate->open();
    EXPECT_TRUE(becomes([&] { return resultDestroyed->load() && capturesDestroyed->load(); }));
}

TEST(BlockingCallTest, WakesItsWaiterWhenItAnswersAndWhenItIsDone) {
    SharedGate answeredGate;
    SharedGate doneGate;
    BlockingCall<int> call(
        [answered = answeredGate.shared(), done = doneGate.shared()](CallProgress& progress) {
            answered->pass();
            progress.markAnswered();
            done->pass();
            return 7;
        });
    // Shared with the call, which may outlive a test that fails.
    auto wakeUps = std::make_shared<std::atomic<int>>(0);
    call.pending().onChange([wakeUps] { ++*wakeUps; });
    ASSERT_TRUE(answeredGate->reached(5s));
    EXPECT_FALSE(call.pending().answered());
    EXPECT_EQ(*wakeUps, 0);

    answeredGate->open();
    ASSERT_TRUE(becomes([&] { return call.pending().answered(); }));
    EXPECT_TRUE(becomes([&] { return *wakeUps == 1; }));
    EXPECT_FALSE(call.pending().done());

    doneGate->open();
    EXPECT_TRUE(call.pending().waitDone(5s));
    EXPECT_TRUE(becomes([&] { return *wakeUps == 2; }));
    EXPECT_EQ(call.take(), 7);

    // A waiter that comes when the call is done is woken at once; one that left is not.
    call.pending().onChange([wakeUps] { *wakeUps += 10; });
    EXPECT_EQ(*wakeUps, 12);
    call.pending().onChange({});
    EXPECT_EQ(*wakeUps, 12);
}

// Calls handed over one after another, each while the worker falls asleep, as a rename
// run hands over its files: every one is taken up and returns.
TEST(BlockingCallTest, EveryCallHandedToASleepingWorkerReturns) {
    constexpr int calls = 3000;
    int returned = 0;
    for (int i = 0; i < calls; ++i) {
        // About as long as a worker looks for its next task before it sleeps, so that calls
        // come while it falls asleep; a sleep of the thread may be rounded to a whole tick.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::microseconds(150 + (i * 37) % 200);
        while (std::chrono::steady_clock::now() < until) {
        }
        BlockingCall<int> call([i] { return i; });
        ASSERT_TRUE(call.pending().waitDone(std::chrono::seconds(10))) << "call " << i;
        EXPECT_EQ(call.take(), i);
        ++returned;
    }
    EXPECT_EQ(returned, calls);
}

}  // namespace

}  // namespace bastrel
