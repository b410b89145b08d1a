// The layout table that both front ends build Form1 from: its rows, the tab cycle, how each
// control shows its text, where the progress label stands, and the controls the form offers
// for its rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "infowindows/form/info_layout.h"
#include "mainwindow/form/layout.h"
#include "tests/form/form_fixture.h"
#include "tests/support/built_window.h"
#include "tests/support/files.h"

using namespace bastrel;
using namespace bastrel::testing;

namespace {

TEST(LayoutTableTest, HoldsEveryControlAsBuiltInItsOrder) {
    ASSERT_EQ(form::controlPlaces.size(), builtControls.size());
    for (std::size_t row = 0; row < builtControls.size(); ++row) {
        const BuiltControl& expected = builtControls[row];
        const form::ControlPlace& place = form::controlPlaces[row];
        EXPECT_EQ(place.name, expected.name);
        const form::PixelRect pixels = form::pixelsOf(place.rect());
        EXPECT_EQ(pixels.left, expected.left) << expected.name;
        EXPECT_EQ(pixels.top, expected.top) << expected.name;
        EXPECT_EQ(pixels.width, expected.width) << expected.name;
        EXPECT_EQ(pixels.height, expected.height) << expected.name;
        EXPECT_EQ(place.text, expected.text) << expected.name;
    }
}

TEST(LayoutTableTest, TabCycleLeavesOutTheLabelsAndTheFrame) {
    const std::vector<std::string_view> expected(tabCycleAround.begin(), tabCycleAround.end() - 1);
    EXPECT_EQ(form::tabCycle(), expected);
}

TEST(LayoutTableTest, PlacesInTabOrderPutTheControlsWithoutFocusLast) {
    std::vector<std::string_view> names;
    for (const form::ControlPlace* place : form::placesInTabOrder()) {
        names.push_back(place->name);
    }
    std::vector<std::string_view> expected(tabCycleAround.begin(), tabCycleAround.end() - 1);
    for (const char* name : {"Label1", "Label2", "Frame1"}) {
        expected.push_back(name);
    }
    EXPECT_EQ(names, expected);
}

TEST(LayoutTableTest, SaysHowEachControlShowsItsText) {
    struct Facts {
        bool takesFocus = true;
        form::TextAlign align = form::TextAlign::left;
        form::Sizing sizing = form::Sizing::asPlaced;
    };
    const std::map<std::string_view, Facts> special = {
        {"newname2", {true, form::TextAlign::right, form::Sizing::asPlaced}},
        {"Label1", {false, form::TextAlign::left, form::Sizing::growsToText}},
        {"Label2", {false, form::TextAlign::right, form::Sizing::progress}},
        {"Frame1", {false, form::TextAlign::left, form::Sizing::asPlaced}},
    };
    for (const form::ControlPlace& place : form::controlPlaces) {
        const auto found = special.find(place.name);
        const Facts expected = found == special.end() ? Facts{} : found->second;
        EXPECT_EQ(place.takesFocus(), expected.takesFocus) << place.name;
        EXPECT_EQ(place.align, expected.align) << place.name;
        EXPECT_EQ(place.sizing, expected.sizing) << place.name;
    }
}

TEST(LayoutTableTest, TheBoxesOfTheFrameStandInItAndTheOthersInTheClientArea) {
    for (const form::ControlPlace& place : form::controlPlaces) {
        const bool inFrame =
            place.name == "Check1" || place.name == "Check2" || place.name == "Check3";
        EXPECT_EQ(place.parent, inFrame ? "Frame1" : "") << place.name;
    }
    const form::PixelRect check2 = form::clientPixelsOf(form::placeOf("Check2"));
    EXPECT_EQ(check2.left, 16);
    EXPECT_EQ(check2.top, 240);
    EXPECT_EQ(check2.width, 145);
    EXPECT_EQ(check2.height, 17);
    const form::PixelRect file1 = form::clientPixelsOf(form::placeOf("File1"), 192);
    EXPECT_EQ(file1.left, 352);
    EXPECT_EQ(file1.top, 64);
    EXPECT_EQ(file1.right(), 674);
    EXPECT_EQ(file1.bottom(), 622);
}

struct Scaling {
    int twips;
    int dpi;
    int pixels;
};

class TwipsTest : public ::testing::TestWithParam<Scaling> {};

TEST_P(TwipsTest, ArePixelsOfTheScreenRoundedToTheNearest) {
    EXPECT_EQ(form::pixelsOfTwips(GetParam().twips, GetParam().dpi), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Table, TwipsTest,
                         ::testing::Values(Scaling{2085, 96, 139}, Scaling{2085, 192, 278},
                                           Scaling{2085, 144, 209},  // 208.5
                                           Scaling{2085, 120, 174},  // 173.75
                                           Scaling{7, 96, 0}, Scaling{8, 96, 1},
                                           Scaling{5175, 96, 345}, Scaling{0, 144, 0}));

TEST(ProgressRoomTest, EndsAtTheLeftColumnAndAtFile1) {
    const form::ProgressRoom room = form::progressRoom(72);
    EXPECT_EQ(room.rightEdge, 169);
    EXPECT_EQ(room.leftLimit, 72);
    EXPECT_EQ(room.rightLimit, 176);
    const form::ProgressRoom doubled = form::progressRoom(150, 192);
    EXPECT_EQ(doubled.rightEdge, 338);
    EXPECT_EQ(doubled.leftLimit, 150);
    EXPECT_EQ(doubled.rightLimit, 352);
}

struct ProgressCase {
    const char* name;
    int textWidth;
    int left;
};

class ProgressLabelLeftTest : public ::testing::TestWithParam<ProgressCase> {};

// Label1 ends at 72, Label2 at 169, File1 starts at 176.
TEST_P(ProgressLabelLeftTest, KeepsTheRightEdgeUnlessTheTextWouldReachLabel1) {
    const form::ProgressRoom room{169, 72, 176};
    EXPECT_EQ(form::progressLabelLeft(GetParam().textWidth, room), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressLabelLeftTest,
    ::testing::Values(ProgressCase{"as_built", 30, 139}, ProgressCase{"up_to_label1", 97, 72},
                      ProgressCase{"one_too_wide_moves_right", 98, 72},
                      ProgressCase{"as_wide_as_the_room", 104, 72},
                      ProgressCase{"wider_than_the_room_ends_at_file1", 110, 66},
                      ProgressCase{"far_wider_still_ends_at_file1", 200, -24}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) {
        return std::string(info.param.name);
    });

// A room whose right limit lies left of the label's own edge never moves it left.
TEST(ProgressLabelLeftTest, NeverStartsLeftOfWhereItsOwnEdgeWouldPutIt) {
    EXPECT_EQ(form::progressLabelLeft(120, {169, 72, 100}), 49);
}

class FormControlsTest : public ::testing::Test {
protected:
    void SetUp() override { fixture_.create(folder_.root()); }
    TempFolder folder_;
    FormFixture fixture_;
};

// The alternative of the variant that each kind of row must hold.
std::size_t alternativeOf(form::ControlKind kind) {
    switch (kind) {
        case form::ControlKind::driveList:
            return 1;
        case form::ControlKind::folderList:
            return 2;
        case form::ControlKind::fileList:
            return 3;
        case form::ControlKind::comboBox:
            return 4;
        case form::ControlKind::textBox:
            return 5;
        case form::ControlKind::label:
            return 6;
        case form::ControlKind::checkBox:
            return 7;
        case form::ControlKind::button:
            return 8;
        case form::ControlKind::frame:
            return 0;
    }
    return 99;
}

TEST_F(FormControlsTest, EveryRowHasAControlOfItsKindAndOnlyItsOwn) {
    form::MainForm& f = fixture_.f();
    std::vector<form::FormControl> seen;
    for (const form::ControlPlace& place : form::controlPlaces) {
        const form::FormControl control = f.controlAt(place);
        EXPECT_EQ(control.index(), alternativeOf(place.kind)) << place.name;
        if (control.index() != 0) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), control), 0) << place.name;
        }
        seen.push_back(control);
    }
    EXPECT_EQ(&f.controlAt<form::TextBox>(form::placeOf("newname2")), &f.newname2);
    EXPECT_EQ(&f.controlAt<form::ComboBox>(form::placeOf("newname3")), &f.newname3);
    EXPECT_EQ(&f.controlAt<form::Caption>(form::placeOf("Label2")), &f.Label2);
    EXPECT_EQ(&f.controlAt<form::CheckBox>(form::placeOf("Check3")), &f.Check3);
    EXPECT_EQ(f.controlAt<form::Caption>(form::placeOf("Label1")).text(), "Обработано:");
}

TEST_F(FormControlsTest, FocusStartsOnCommand1OnlyWhileItIsEnabled) {
    EXPECT_FALSE(fixture_.f().Command1.enabled());
    EXPECT_EQ(fixture_.f().firstFocus(), "Drive1");
    writeFile(folder_.root() / "a.jpg");
    fixture_.create(folder_.root());
    EXPECT_TRUE(fixture_.f().Command1.enabled());
    EXPECT_EQ(fixture_.f().firstFocus(), "Command1");
}

struct EntryCase {
    const char* text;
    std::optional<std::size_t> entry;
};

class ComboEntryTest : public FormControlsTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ComboEntryTest, IsTheFirstEntryThatBearsTheTextExactly) {
    form::ComboBox& box = fixture_.f().oldname;
    box.userEdited(GetParam().text);
    EXPECT_EQ(box.entryOfText(), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(Table, ComboEntryTest,
                         ::testing::Values(EntryCase{"*.jpg", 1}, EntryCase{"*.txt", 0},
                                           EntryCase{"*.*", 18}, EntryCase{"*.doc", std::nullopt},
                                           EntryCase{"*.JPG", std::nullopt},
                                           EntryCase{"", std::nullopt}));

TEST_F(FormControlsTest, APickedRepeatedEntryShowsAsItsFirstOccurrence) {
    form::ComboBox& box = fixture_.f().newname3;
    box.userPicked(7);  // the second ".jpg"
    EXPECT_EQ(box.text(), ".jpg");
    EXPECT_EQ(box.entryOfText(), std::optional<std::size_t>(1));
}

}  // namespace

namespace {

// The About window: the logo's left and top edges, the link's right edge and the text box's
// left, right and bottom edges lie 120 twips inside the client area, the logo at the top left,
// the link to its right, the text below both. The Help window's text box fills its client
// area with that margin on every side.
TEST(InfoLayoutTest, KeepsTheMarginsOfTheWindowsAsBuilt) {
    constexpr int margin = 120;
    const info::InfoFrame& about = info::aboutFrame;
    const form::TwipsRect logo = info::logo.place;
    const form::TwipsRect link = info::webLink.place;
    const form::TwipsRect text = info::aboutTextBox.place;
    EXPECT_EQ(logo.left, margin);
    EXPECT_EQ(logo.top, margin);
    EXPECT_EQ(link.left + link.width, about.clientWidth - margin);
    EXPECT_EQ(text.left, margin);
    EXPECT_EQ(text.left + text.width, about.clientWidth - margin);
    EXPECT_EQ(text.top + text.height, about.clientHeight - margin);
    EXPECT_GT(link.left, logo.left + logo.width);
    EXPECT_GT(text.top, logo.top + logo.height);
    EXPECT_GT(text.top, link.top + link.height);

    const info::InfoFrame& help = info::helpFrame;
    const form::TwipsRect box = info::helpTextBox.place;
    EXPECT_EQ(box.left, margin);
    EXPECT_EQ(box.top, margin);
    EXPECT_EQ(box.left + box.width, help.clientWidth - margin);
    EXPECT_EQ(box.top + box.height, help.clientHeight - margin);
    // Every place of both windows is a whole number of pixels at 96 dots per inch.
    for (const form::TwipsRect& place : {logo, link, text, box}) {
        for (const int twips : {place.left, place.top, place.width, place.height}) {
            EXPECT_EQ(twips % form::twipsPerPixel, 0);
        }
    }
}

}  // namespace
