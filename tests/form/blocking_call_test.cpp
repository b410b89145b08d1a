// Calls handed to worker threads one after another, each after the worker has gone to sleep,
// as a rename run hands over its files: every one is taken up and returns.
#include <gtest/gtest.h>

#include <chrono>

#include "blocking_call.h"

namespace bastrel {
namespace {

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
