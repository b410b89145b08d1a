// The start-number field keeps the display text of its leading number after every edit and
// when the focus leaves it.
#include <gtest/gtest.h>

#include "tests/form/form_fixture.h"

using namespace bastrel;
using namespace bastrel::testing;

namespace {

struct Edit {
    const char* name;
    const char* separator;
    const char* typed;
    const char* shown;
};

class StartNumberTest : public ::testing::TestWithParam<Edit> {
protected:
    void SetUp() override { fixture_.create(folder_.root(), {}, GetParam().separator); }

    TempFolder folder_;
    FormFixture fixture_;
};

TEST_P(StartNumberTest, AnEditIsRewrittenToTheDisplayText) {
    form::MainForm& f = fixture_.f();
    f.newname2.userEdited(GetParam().typed);
    EXPECT_EQ(f.newname2.text(), GetParam().shown);
    EXPECT_TRUE(fixture_.boxes->shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartNumberTest,
    ::testing::Values(Edit{"leading_zero", ".", "05", "5"}, Edit{"leading_zeros", ".", "007", "7"},
                      Edit{"letter_after", ".", "12a", "12"},
                      Edit{"letter_before", ".", "a12", "0"}, Edit{"emptied", ".", "", "0"},
                      Edit{"minus_alone", ".", "-", "0"}, Edit{"minus_after", ".", "5-", "5"},
                      Edit{"negative", ".", "-5", "-5"}, Edit{"plus", ".", "+7", "7"},
                      Edit{"point_at_the_end", ".", "2.", "2"}, Edit{"fraction", ".", "2.5", "2.5"},
                      Edit{"fraction_with_comma_separator", ",", "2.5", "2"},
                      Edit{"exponent", ".", "1e3", "1000"}, Edit{"exponent_letter", ".", "1e", "1"},
                      Edit{"blank_inside", ".", "1 2", "12"},
                      Edit{"sixteen_nines", ".", "9999999999999999", "1E+16"},
                      Edit{"hexadecimal", ".", "&H10", "16"},
                      Edit{"hexadecimal_16_bits", ".", "&HFFFF", "-1"}),
    [](const ::testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

class StartNumberFieldTest : public ::testing::Test {
protected:
    void SetUp() override { fixture_.create(folder_.root()); }

    TempFolder folder_;
    FormFixture fixture_;
};

// An equal text is not written back, so the view keeps the caret where the user typed.
TEST_F(StartNumberFieldTest, ADisplayTextIsNotWrittenAgain) {
    form::MainForm& f = fixture_.f();
    RecordingText view;
    f.newname2.attach(&view);
    view.shown.clear();
    f.newname2.userEdited("25");
    f.newname2.userLeft();
    EXPECT_TRUE(view.shown.empty());
    f.newname2.userEdited("025");
    EXPECT_EQ(view.shown, (std::vector<std::string>{"25"}));
    f.newname2.attach(nullptr);
}

// The text stays as pasted; leaving the field reads it again.
TEST_F(StartNumberFieldTest, AValueThatCannotBeHeldShowsAnErrorBoxOnEachPass) {
    form::MainForm& f = fixture_.f();
    f.newname2.userEdited("1e400");
    ASSERT_EQ(fixture_.boxes->shown.size(), 1u);
    EXPECT_EQ(fixture_.boxes->shown[0].prompt, "Ошибка Переполнение 6");
    EXPECT_EQ(fixture_.boxes->shown[0].title, "Bastrel");
    EXPECT_EQ(fixture_.boxes->shown[0].style, 16);
    EXPECT_EQ(f.newname2.text(), "1e400");
    f.newname2.userLeft();
    EXPECT_EQ(fixture_.boxes->shown.size(), 2u);
    f.newname2.userEdited("12a");
    f.newname2.userLeft();
    EXPECT_EQ(f.newname2.text(), "12");
    EXPECT_EQ(fixture_.boxes->shown.size(), 2u);
}

}  // namespace
