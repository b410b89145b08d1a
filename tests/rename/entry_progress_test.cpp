#include "rename/entry_progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace bastrel {
namespace {

// The calls of an entry begin their steps, then the run stops waiting (or the program ends):
// what each side learns, and whether a later call may still begin.
struct StopCase {
    const char* name;
    std::vector<EntryStep> begun;  // before the stop
    bool finishedFirst;            // every call returned before the stop
    bool atTheEnd;                 // stopped by the end of the program, not by the user
    EntryStep stopSees;            // stop(); for the end, whether it stopped them
    bool laterCallBegins;
    EntryStep finishSees;
};

void PrintTo(const StopCase& row, std::ostream* out) {
    *out << row.name;
}

class EntryProgressTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(EntryProgressTest, StopsBetweenTwoCallsAndTellsWhatWasUnderWay) {
    const StopCase& row = GetParam();
    EntryProgress progress;
    for (const EntryStep step : row.begun) {
        ASSERT_TRUE(progress.begin(step));
    }
    EntryStep finished = EntryStep::done;
    if (row.finishedFirst) {
        finished = progress.finish();
    }
    if (row.atTheEnd) {
        EXPECT_EQ(progress.stopIfUntouched(), row.stopSees == EntryStep::untouched);
    } else {
        EXPECT_EQ(progress.stop(), row.stopSees);
    }
    if (!row.finishedFirst) {
        EXPECT_EQ(progress.begin(EntryStep::settingAttributes), row.laterCallBegins);
        finished = progress.finish();
    }
    EXPECT_EQ(finished, row.finishSees);
    EXPECT_TRUE(progress.finished());
}

using Step = EntryStep;

INSTANTIATE_TEST_SUITE_P(
    Table, EntryProgressTest,
    ::testing::Values(
        StopCase{"during_the_read", {}, false, false, Step::untouched, false, Step::untouched},
        StopCase{"during_the_rename",
                 {Step::resettingAttributes, Step::moving},
                 false,
                 false,
                 Step::moving,
                 false,
                 Step::moving},
        StopCase{"after_every_call",
                 {Step::resettingAttributes, Step::moving, Step::settingAttributes},
                 true,
                 false,
                 Step::done,
                 false,
                 Step::done},
        // The end of the program stops only calls that have changed nothing yet.
        StopCase{"end_during_the_read", {}, false, true, Step::untouched, false, Step::untouched},
        StopCase{"end_during_the_rename",
                 {Step::resettingAttributes, Step::moving},
                 false,
                 true,
                 Step::moving,
                 true,
                 Step::done}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryProgress, ACopyAndAResetStartAfresh) {
    EntryProgress progress;
    progress.begin(EntryStep::moving);
    progress.stop();
    EntryProgress copy(progress);
    EXPECT_TRUE(copy.begin(EntryStep::resettingAttributes));
    EXPECT_FALSE(progress.begin(EntryStep::settingAttributes));
    progress.reset();
    EXPECT_TRUE(progress.begin(EntryStep::resettingAttributes));
    EXPECT_FALSE(progress.finished());
}

}  // namespace
}  // namespace bastrel
