// The end of the program during a wait for a run's file calls, on a clock of the test's: calls
// that changed nothing are stopped at once, calls that answer go on to the end, one that does
// not answer within the limit is abandoned.
#include "mainwindow/form/calls_in_flight.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace bastrel::form {
namespace {

using namespace std::chrono_literals;
using Clock = CallsInFlight::Clock;
using Step = EntryStep;

constexpr auto limit = 5s;

// What the worker does, and when (from the end's beginning on): begin a step, or finish.
struct Answer {
    Clock::duration at;
    Step step;  // done: the calls finish
};

struct EndCase {
    const char* name;
    std::vector<Step> begunBefore;  // steps begun before the program is told to end
    std::vector<Answer> answers;
    bool allReturned;
    Clock::duration waited;  // on the test's clock, rounded down to a second
    bool finished;           // every call returned; if not, no later one may begin
};

void PrintTo(const EndCase& row, std::ostream* out) {
    *out << row.name;
}

class CallsInFlightTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(CallsInFlightTest, FinishesWhatAnswersAndStopsTheRest) {
    const EndCase& row = GetParam();
    EntryProgress progress;
    for (const Step step : row.begunBefore) {
        ASSERT_TRUE(progress.begin(step));
    }
    CallsInFlight calls;
    Clock::time_point now{};
    const Clock::time_point start = now;
    std::size_t next = 0;
    calls.now = [&] { return now; };
    calls.pause = [&](Clock::duration span) {
        now += span;
        for (; next < row.answers.size() && now - start >= row.answers[next].at; ++next) {
            if (row.answers[next].step == Step::done) {
                progress.finish();
            } else {
                progress.begin(row.answers[next].step);
            }
        }
    };
    bool result = false;
    {
        const CallsInFlight::Scope inFlight(calls, progress);
        result = calls.finishBeforeTheEnd(limit);
    }

    EXPECT_EQ(result, row.allReturned);
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(now - start), row.waited);
    EXPECT_EQ(progress.finished(), row.finished);
    if (!row.finished) {
        EXPECT_FALSE(progress.begin(Step::restoringAttributes));
    }
    EXPECT_TRUE(calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CallsInFlightTest,
    ::testing::Values(
        // The attribute read hangs: nothing is changed yet, so nothing is waited for.
        EndCase{"untouched", {}, {}, true, 0s, false},
        // Each call answers within the limit, though all of them take longer.
        EndCase{"slow_but_answering",
                {Step::resettingAttributes},
                {{3s, Step::moving}, {6s, Step::settingAttributes}, {9s, Step::done}},
                true,
                9s,
                true},
        // The rename answers, then the attribute write never does.
        EndCase{"stops_answering",
                {Step::resettingAttributes, Step::moving},
                {{2s, Step::settingAttributes}},
                false,
                7s,
                false},
        EndCase{"already_done",
                {Step::resettingAttributes, Step::moving, Step::settingAttributes},
                {{0s, Step::done}},
                true,
                0s,
                true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bastrel::form
