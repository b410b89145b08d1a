// The check box of the form: a write of its value raises its click and is drawn only when the
// value changes; a user's click toggles between clear and ticked. A caption written by frame
// takes every text at once but tells its view at most once a frame, and what it held back
// when asked.
#include "mainwindow/form/simple_controls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace bastrel;
using namespace std::chrono_literals;

namespace {

class RecordingCheck : public form::CheckView {
public:
    std::vector<CheckValue> shown;
    void showValue(CheckValue value) override { shown.push_back(value); }
};

struct Write {
    const char* name;
    CheckValue from;
    std::function<void(form::CheckBox&)> act;
    CheckValue to;
    int clicks;  // raised by the act, and drawn as often
};

class CheckBoxTest : public ::testing::TestWithParam<Write> {};

TEST_P(CheckBoxTest, RaisesAndDrawsOnlyARealChange) {
    const Write& row = GetParam();
    form::CheckBox box;
    box.setValue(row.from);
    RecordingCheck view;
    box.attach(&view);
    int clicks = 0;
    CheckValue valueWhenRaised = row.from;
    box.clicked.connect([&] {
        ++clicks;
        valueWhenRaised = box.value();
    });
    view.shown.clear();

    row.act(box);

    EXPECT_EQ(box.value(), row.to);
    EXPECT_EQ(clicks, row.clicks);
    EXPECT_EQ(view.shown.size(), static_cast<std::size_t>(row.clicks));
    if (row.clicks > 0) {
        EXPECT_EQ(valueWhenRaised, row.to);
        EXPECT_EQ(view.shown.back(), row.to);
    }
}

const auto write = [](CheckValue value) {
    return [value](form::CheckBox& box) { box.setValue(value); };
};
const auto click = [](form::CheckBox& box) { box.userClicked(); };

INSTANTIATE_TEST_SUITE_P(
    Table, CheckBoxTest,
    ::testing::Values(Write{"clear_written_clear", CheckValue::clear, write(CheckValue::clear),
                            CheckValue::clear, 0},
                      Write{"ticked_written_ticked", CheckValue::ticked, write(CheckValue::ticked),
                            CheckValue::ticked, 0},
                      Write{"greyed_written_greyed", CheckValue::greyed, write(CheckValue::greyed),
                            CheckValue::greyed, 0},
                      Write{"clear_written_ticked", CheckValue::clear, write(CheckValue::ticked),
                            CheckValue::ticked, 1},
                      Write{"ticked_written_greyed", CheckValue::ticked, write(CheckValue::greyed),
                            CheckValue::greyed, 1},
                      Write{"clear_clicked", CheckValue::clear, click, CheckValue::ticked, 1},
                      Write{"ticked_clicked", CheckValue::ticked, click, CheckValue::clear, 1},
                      Write{"greyed_clicked", CheckValue::greyed, click, CheckValue::ticked, 1}),
    [](const ::testing::TestParamInfo<Write>& info) { return std::string(info.param.name); });

class RecordingCaption : public form::CaptionView {
public:
    std::vector<std::string> shown;
    void showCaption(const std::string& text) override { shown.push_back(text); }
};

// A write by frame at a time after the first write, or (held back) a call of showHeldBack().
struct CaptionStep {
    std::chrono::milliseconds at;
    bool heldBackShown = false;
};

struct FramedWrites {
    const char* name;
    std::vector<CaptionStep> steps;
    std::vector<std::string> shown;  // the texts of the writes are their times, "at 3"
};

class CaptionByFrameTest : public ::testing::TestWithParam<FramedWrites> {};

TEST_P(CaptionByFrameTest, TellsTheViewAtMostOnceAFrameAndWhatItHeldBackWhenAsked) {
    form::Caption caption("0 из 0");
    RecordingCaption view;
    caption.attach(&view);
    view.shown.clear();
    const form::Caption::Clock::time_point start{};
    std::string last = caption.text();
    for (const CaptionStep& step : GetParam().steps) {
        if (step.heldBackShown) {
            caption.showHeldBack();
            continue;
        }
        last = "at " + std::to_string(step.at.count());
        caption.setTextByFrame(last, start + step.at);
        // The caption itself holds every text at once.
        EXPECT_EQ(caption.text(), last);
    }
    EXPECT_EQ(view.shown, GetParam().shown);
}

constexpr CaptionStep heldBackShown{0ms, true};

INSTANTIATE_TEST_SUITE_P(
    Table, CaptionByFrameTest,
    ::testing::Values(
        FramedWrites{"first_write_shown_at_once", {{0ms}}, {"at 0"}},
        FramedWrites{"writes_within_a_frame_held_back", {{0ms}, {5ms}, {15ms}}, {"at 0"}},
        FramedWrites{"a_write_a_frame_later_shows_the_latest",
                     {{0ms}, {5ms}, {10ms}, {16ms}},
                     {"at 0", "at 16"}},
        FramedWrites{"frame_counted_from_the_last_shown_write",
                     {{0ms}, {10ms}, {20ms}, {30ms}, {36ms}},
                     {"at 0", "at 20", "at 36"}},
        FramedWrites{
            "held_back_text_shown_when_asked", {{0ms}, {3ms}, heldBackShown}, {"at 0", "at 3"}},
        FramedWrites{"nothing_held_back_nothing_shown_again",
                     {{0ms}, heldBackShown, {20ms}, heldBackShown},
                     {"at 0", "at 20"}},
        FramedWrites{"asked_twice_shows_once",
                     {{0ms}, {1ms}, heldBackShown, heldBackShown},
                     {"at 0", "at 1"}},
        FramedWrites{
            "writes_a_frame_apart_all_shown", {{0ms}, {16ms}, {32ms}}, {"at 0", "at 16", "at 32"}}),
    [](const ::testing::TestParamInfo<FramedWrites>& info) {
        return std::string(info.param.name);
    });

TEST(CaptionByFrameTest, APlainWriteShowsAtOnceAndLeavesNothingHeldBack) {
    form::Caption caption("0 из 0");
    RecordingCaption view;
    caption.attach(&view);
    const form::Caption::Clock::time_point start{};
    caption.setTextByFrame("1 из 2", start);
    caption.setTextByFrame("2 из 2", start + 1ms);
    caption.setText("0 из 0");
    caption.showHeldBack();
    EXPECT_EQ(view.shown, (std::vector<std::string>{"0 из 0", "1 из 2", "0 из 0"}));
}

}  // namespace
