// The wait policy that both front ends wait by, over a pump and a clock of the test's: when a
// wait ends and how, the busy cursor, the user's input held back and handed on in its order,
// nested waits, and the end of the program during a wait.
#include "mainwindow/form/wait_policy.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace bastrel;
using namespace std::chrono_literals;

namespace {

using Clock = form::WaitPump::Clock;

// A pump whose event loop is a script: each pumpUntil() runs the next scripted event; when
// none is left, time passes to the deadline or to when the call's answer wakes the loop.
class FakePump : public form::WaitPump {
public:
    Clock::time_point clock{};
    bool shown = true;
    std::deque<std::function<void()>> events;
    std::optional<Clock::time_point> wokenAt;  // when a worker's answer would wake the loop
    std::vector<bool> cursor;                  // shown, taken away
    std::vector<std::optional<Clock::time_point>> deadlines;
    int deliveriesPosted = 0;
    int hides = 0;
    form::WaitPolicy policy{*this};

    Clock::time_point now() const override { return clock; }
    void wakeUp() override {}
    void pumpUntil(std::optional<Clock::time_point> deadline) override {
        deadlines.push_back(deadline);
        if (!events.empty()) {
            auto event = std::move(events.front());
            events.pop_front();
            event();
            return;
        }
        std::optional<Clock::time_point> next = deadline;
        if (wokenAt && (!next || *wokenAt < *next)) {
            next = wokenAt;
        }
        if (!next) {
            ADD_FAILURE() << "a wait that nothing ends";
            policy.giveUpEveryWait();
            return;
        }
        clock = std::max(clock, *next);
    }
    bool windowShown() const override { return shown; }
    void showBusyCursor(bool shownNow) override { cursor.push_back(shownNow); }
    void postDelivery() override { ++deliveriesPosted; }
    void hideWindows() override { ++hides; }

    // What the event loop does after the waits: it runs each posted delivery.
    void runDeliveries() {
        while (deliveriesPosted > 0) {
            --deliveriesPosted;
            policy.deliverNext();
        }
    }
    Clock::duration passed() const { return clock - Clock::time_point{}; }
};

// A call that is done, or has answered, from a time of the pump's clock on.
class FakeCall : public PendingCall {
public:
    explicit FakeCall(const FakePump& pump) : pump_(pump) {}

    std::optional<Clock::time_point> doneAt;
    std::optional<Clock::time_point> answeredAt;
    std::function<void()> wake;

    bool done() const override { return doneAt && pump_.clock >= *doneAt; }
    bool answered() const override { return done() || (answeredAt && pump_.clock >= *answeredAt); }
    bool waitDone(Clock::duration) const override { return done(); }
    void onChange(std::function<void()> wakeUp) override {
        wake = std::move(wakeUp);
        if (wake && answered()) {
            wake();
        }
    }

private:
    const FakePump& pump_;
};

Clock::time_point at(Clock::duration passed) {
    return Clock::time_point{} + passed;
}

// The call is done after the time, and its answer wakes the pump's loop then.
void doneAfter(FakeCall& call, FakePump& pump, Clock::duration passed) {
    call.doneAt = at(passed);
    pump.wokenAt = call.doneAt;
}

TEST(WaitPolicyTest, ACallDoneWithinTheQuietWaitHandlesNoEvent) {
    FakePump pump;
    FakeCall call(pump);
    call.doneAt = at(0ms);
    EXPECT_EQ(pump.policy.wait(call, std::nullopt), WaitEnd::done);
    EXPECT_TRUE(pump.deadlines.empty());
    EXPECT_TRUE(pump.cursor.empty());
    EXPECT_FALSE(pump.policy.waiting());
}

// What the window put off showing is shown once in a wait that goes on to handle events,
// before the first of them; a wait that handles none leaves it, and so does a cleared hook.
struct BeforeEvents {
    const char* name;
    std::chrono::milliseconds done;
    bool cleared;
    int runs;
};

class BeforeEventsTest : public ::testing::TestWithParam<BeforeEvents> {};

TEST_P(BeforeEventsTest, RunsOnceBeforeTheFirstEventOfAWaitThatHandlesAny) {
    const BeforeEvents& row = GetParam();
    FakePump pump;
    FakeCall call(pump);
    doneAfter(call, pump, row.done);
    std::vector<std::size_t> eventsBefore;
    pump.policy.setBeforeEvents([&] { eventsBefore.push_back(pump.deadlines.size()); });
    if (row.cleared) {
        pump.policy.setBeforeEvents({});
    }

    EXPECT_EQ(pump.policy.wait(call, std::nullopt), WaitEnd::done);

    EXPECT_EQ(eventsBefore, std::vector<std::size_t>(static_cast<std::size_t>(row.runs), 0u));
    EXPECT_EQ(pump.deadlines.empty(), row.done == 0ms);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BeforeEventsTest,
    ::testing::Values(BeforeEvents{"done_within_the_quiet_wait", 0ms, false, 0},
                      BeforeEvents{"done_after_a_frame", 40ms, false, 1},
                      BeforeEvents{"done_after_the_busy_cursor", 900ms, false, 1},
                      BeforeEvents{"cleared", 900ms, true, 0}),
    [](const ::testing::TestParamInfo<BeforeEvents>& info) {
        return std::string(info.param.name);
    });

struct Ending {
    const char* name;
    bool windowShown;
    std::optional<std::chrono::milliseconds> limit;
    std::optional<std::chrono::milliseconds> answered;  // nothing: never
    std::optional<std::chrono::milliseconds> done;      // nothing: never
    WaitEnd end;
    std::chrono::milliseconds endsAt;
};

class WaitEndTest : public ::testing::TestWithParam<Ending> {};

TEST_P(WaitEndTest, LimitCountsUntilTheCallAnswers) {
    const Ending& row = GetParam();
    FakePump pump;
    pump.shown = row.windowShown;
    FakeCall call(pump);
    if (row.answered) {
        call.answeredAt = at(*row.answered);
    }
    if (row.done) {
        doneAfter(call, pump, *row.done);
    }

    EXPECT_EQ(pump.policy.wait(call, row.limit), row.end);

    EXPECT_EQ(pump.passed(), row.endsAt);
    EXPECT_FALSE(call.wake) << "a call that the waiter left must not reach it";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WaitEndTest,
    ::testing::Values(
        Ending{"no_answer_within_the_limit", true, 50ms, std::nullopt, std::nullopt,
               WaitEnd::timedOut, 50ms},
        Ending{"answered_then_slow", true, 50ms, 0ms, 200ms, WaitEnd::done, 200ms},
        Ending{"answered_just_before_the_limit", true, 50ms, 49ms, 900ms, WaitEnd::done, 900ms},
        Ending{"no_limit", true, std::nullopt, std::nullopt, 2000ms, WaitEnd::done, 2000ms},
        Ending{"no_window_no_answer", false, std::nullopt, std::nullopt, std::nullopt,
               WaitEnd::timedOut, 3000ms},
        Ending{"no_window_shorter_limit", false, 1000ms, std::nullopt, std::nullopt,
               WaitEnd::timedOut, 1000ms},
        Ending{"no_window_longer_limit", false, 5000ms, std::nullopt, std::nullopt,
               WaitEnd::timedOut, 3000ms},
        Ending{"no_window_answered_then_slow", false, std::nullopt, 0ms, 4000ms, WaitEnd::done,
               4000ms}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

struct Busy {
    const char* name;
    std::chrono::milliseconds done;
    std::vector<bool> cursor;
};

class BusyCursorTest : public ::testing::TestWithParam<Busy> {};

TEST_P(BusyCursorTest, ShowsOnceAWaitHasLastedHalfASecondUntilItEnds) {
    FakePump pump;
    FakeCall call(pump);
    doneAfter(call, pump, GetParam().done);
    pump.events.push_back([&] { EXPECT_FALSE(pump.policy.busyCursorShown()); });

    EXPECT_EQ(pump.policy.wait(call, std::nullopt), WaitEnd::done);

    EXPECT_EQ(pump.cursor, GetParam().cursor);
    EXPECT_FALSE(pump.policy.busyCursorShown());
    // The first look after the quiet wait sleeps no longer than until the cursor is due.
    ASSERT_FALSE(pump.deadlines.empty());
    EXPECT_EQ(pump.deadlines.front(), std::optional(at(form::WaitPolicy::busyCursorDelay)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BusyCursorTest,
    ::testing::Values(Busy{"short", 499ms, {}}, Busy{"half_a_second", 500ms, {}},
                      Busy{"longer", 501ms, {true, false}}, Busy{"long", 9000ms, {true, false}}),
    [](const ::testing::TestParamInfo<Busy>& info) { return std::string(info.param.name); });

// Keys, a click and a handler that come during the wait reach nothing until it ends; then
// each comes in its order, and input and handlers that follow while any is still to be handed
// on come behind them.
TEST(WaitPolicyTest, InputAndHandlersComeAfterTheWaitInTheirOrder) {
    FakePump pump;
    form::WaitPolicy& policy = pump.policy;
    FakeCall call(pump);
    doneAfter(call, pump, 100ms);
    std::vector<std::string> log;
    const auto input = [&](const char* what) { return [&log, what] { log.emplace_back(what); }; };
    pump.events.push_back([&] {
        EXPECT_FALSE(policy.queuesBehindHeld());  // during a wait the pump holds everything
        policy.hold(input("a"));
        policy.hold(input("b"));
        policy.runOrHold(input("handler"));
        policy.hold(input("click"));
    });

    EXPECT_EQ(policy.wait(call, std::nullopt), WaitEnd::done);

    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pump.deliveriesPosted, 1);
    EXPECT_TRUE(policy.queuesBehindHeld());
    policy.hold(input("key after the wait"));
    policy.runOrHold(input("menu after the wait"));
    EXPECT_TRUE(log.empty());
    pump.runDeliveries();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "handler", "click", "key after the wait",
                                             "menu after the wait"}));
    EXPECT_FALSE(policy.queuesBehindHeld());
    policy.runOrHold(input("at once"));
    EXPECT_EQ(log.back(), "at once");
}

// A held item may open a modal loop (a message box): the input of that loop goes on at once,
// and the loop hands on the rest of the held input.
TEST(WaitPolicyTest, AnItemBeingHandedOnLetsNewInputThrough) {
    FakePump pump;
    form::WaitPolicy& policy = pump.policy;
    FakeCall call(pump);
    doneAfter(call, pump, 100ms);
    std::vector<std::string> log;
    pump.events.push_back([&] {
        policy.hold([&] {
            log.push_back(policy.queuesBehindHeld() ? "box held" : "box gets its input");
            pump.runDeliveries();  // the box's own loop
            log.emplace_back("box closed");
        });
        policy.hold([&] { log.emplace_back("next"); });
    });
    policy.wait(call, std::nullopt);
    pump.runDeliveries();
    EXPECT_EQ(log, (std::vector<std::string>{"box gets its input", "next", "box closed"}));
}

TEST(WaitPolicyTest, EscapeGivesUpTheInnermostWaitAlone) {
    FakePump pump;
    form::WaitPolicy& policy = pump.policy;
    FakeCall outer(pump);
    doneAfter(outer, pump, 2000ms);
    FakeCall inner(pump);  // never done
    std::optional<WaitEnd> innerEnd;
    pump.events.push_back([&] {
        pump.clock += 100ms;
        pump.events.push_back([&] {
            EXPECT_TRUE(policy.waiting());
            policy.giveUp();
            EXPECT_TRUE(policy.givenUp());
        });
        innerEnd = policy.wait(inner, std::nullopt);
        EXPECT_FALSE(policy.givenUp());
    });

    EXPECT_EQ(policy.wait(outer, std::nullopt), WaitEnd::done);

    EXPECT_EQ(innerEnd, WaitEnd::givenUp);
    EXPECT_EQ(pump.passed(), 2000ms);
    EXPECT_FALSE(inner.wake);
    EXPECT_EQ(pump.cursor, (std::vector<bool>{true, false}));
}

TEST(WaitPolicyTest, TheEventLoopEndingGivesUpEveryWait) {
    FakePump pump;
    form::WaitPolicy& policy = pump.policy;
    FakeCall outer(pump);
    FakeCall inner(pump);
    std::optional<WaitEnd> innerEnd;
    pump.events.push_back([&] {
        pump.events.push_back([&] { policy.giveUpEveryWait(); });
        innerEnd = policy.wait(inner, std::nullopt);
    });
    EXPECT_EQ(policy.wait(outer, std::nullopt), WaitEnd::givenUp);
    EXPECT_EQ(innerEnd, WaitEnd::givenUp);
}

TEST(WaitPolicyTest, EndingTheProgramDuringAWaitHidesTheWindowsAndDropsTheHeldInput) {
    FakePump pump;
    form::WaitPolicy& policy = pump.policy;
    FakeCall call(pump);  // never done: only the end of the process ends it
    std::vector<std::string> log;
    policy.setProcessEnd(
        [&] { log.push_back("process ends, windows hidden " + std::to_string(pump.hides)); });
    pump.events.push_back([&] {
        policy.hold([&] { log.emplace_back("held input"); });
        policy.endProgramDuringWait([&] { log.emplace_back("calls under way finish"); });
    });

    EXPECT_EQ(policy.wait(call, std::nullopt), WaitEnd::givenUp);

    pump.runDeliveries();
    EXPECT_EQ(log, (std::vector<std::string>{"calls under way finish",
                                             "process ends, windows hidden 1"}));
}

// Exit and the close box may both come while the windows are taken down: the second end ends
// nothing twice. After the wait a new end is one again.
TEST(WaitPolicyTest, ASecondEndDuringTheFirstEndsTheProcessOnce) {
    FakePump pump;
    form::WaitPolicy& policy = pump.policy;
    int processEnds = 0;
    int beforeTheEnds = 0;
    policy.setProcessEnd([&] { ++processEnds; });
    FakeCall call(pump);
    pump.events.push_back([&] {
        policy.endProgramDuringWait([&] {
            ++beforeTheEnds;
            policy.endProgramDuringWait([&] { ++beforeTheEnds; });
        });
        policy.endProgramDuringWait();
    });
    EXPECT_EQ(policy.wait(call, std::nullopt), WaitEnd::givenUp);
    EXPECT_EQ(processEnds, 1);
    EXPECT_EQ(beforeTheEnds, 1);

    FakeCall next(pump);
    pump.events.push_back([&] { policy.endProgramDuringWait(); });
    EXPECT_EQ(policy.wait(next, std::nullopt), WaitEnd::givenUp);
    EXPECT_EQ(processEnds, 2);
}

}  // namespace
