// The check box of the form: a write of its value raises its click and is drawn only when the
// value changes; a user's click toggles between clear and ticked.
#include "mainwindow/form/simple_controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace bastrel;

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

}  // namespace
