// Choosing drive, folder, pattern and show-hidden on the form, and how the file list and the
// Rename button follow, on real folders.
#include <gtest/gtest.h>

#include "selection/path_text.h"
#include "tests/form/form_fixture.h"
#include "tests/support/files.h"

using namespace bastrel;
using namespace bastrel::testing;
namespace fs = std::filesystem;

namespace {

class SelectionChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        top_ = folders_.root();
        for (const char* name : {"photos", "texts", "hidden", "empty"}) {
            fs::create_directories(top_ / name);
        }
        for (const char* name : {"a.jpg", "b.JPG", "c.png"}) {
            writeFile(top_ / "photos" / name);
        }
        for (const char* name : {"one.txt", "two.txt", "notes.doc"}) {
            writeFile(top_ / "texts" / name);
        }
        writeFile(top_ / "hidden" / ".dot.jpg");
        writeFile(top_ / "hidden" / "marked.jpg");
#ifdef _WIN32
        // A dot-name is hidden by its name on Linux only.
        markHidden(top_ / "hidden" / ".dot.jpg");
#endif
        hiddenByAttribute_ = markHidden(top_ / "hidden" / "marked.jpg");
        fixture_.create(top_ / "empty");
    }

    form::MainForm& f() {
        return fixture_.f();
    }

    TempFolder folders_;
    fs::path top_;
    bool hiddenByAttribute_ = true;
    FormFixture fixture_;
};

TEST_F(SelectionChainTest, StartsOnTheWorkingFolderWithThePatternOfThePatternBox) {
    EXPECT_EQ(f().Form1.text(), "Bastrel v 1.0");
    EXPECT_EQ(f().Dir1.path(), top_ / "empty");
    EXPECT_EQ(f().File1.path(), top_ / "empty");
    EXPECT_EQ(f().File1.pattern(), "*.jpg");
    EXPECT_EQ(f().Drive1.drive(), temporaryDrive());
    EXPECT_FALSE(f().Command1.enabled());
    EXPECT_EQ(f().newname1.text(), "pix");
    EXPECT_EQ(f().newname2.text(), "0");
    EXPECT_EQ(f().newname3.text(), ".jpg");
    EXPECT_EQ(f().Label2.text(), "0 из 0");
}

TEST_F(SelectionChainTest, OpeningAFolderMovesTheListAndTheButton) {
    f().Dir1.setPath(top_ / "photos");
    EXPECT_EQ(f().File1.path(), top_ / "photos");
    EXPECT_EQ(fixture_.listed(), (std::vector<std::string>{"a.jpg", "b.JPG"}));
    EXPECT_TRUE(f().Command1.enabled());

    f().Dir1.setPath(top_ / "texts");
    EXPECT_EQ(f().File1.count(), 0);
    EXPECT_FALSE(f().Command1.enabled());
}

TEST_F(SelectionChainTest, AFolderOpenedByTheUserMovesTheListToo) {
    f().Dir1.setPath(top_);
    std::size_t photosRow = f().Dir1.rowCount();
    for (std::size_t row = 0; row < f().Dir1.rowCount(); ++row) {
        if (f().Dir1.rowText(row) == "photos") {
            photosRow = row;
        }
    }
    ASSERT_LT(photosRow, f().Dir1.rowCount());
    f().Dir1.userOpened(photosRow);
    EXPECT_EQ(f().Dir1.path(), top_ / "photos");
    EXPECT_EQ(f().File1.count(), 2);
    EXPECT_TRUE(f().Command1.enabled());
}

TEST_F(SelectionChainTest, PatternTypedKeyByKeyIsAppliedAfterEveryKey) {
    f().Dir1.setPath(top_ / "texts");
    std::vector<std::string> patterns;
    std::vector<bool> enabled;
    for (const char* typed : {"*", "*.", "*.t", "*.tx", "*.txt"}) {
        f().oldname.userEdited(typed);
        patterns.push_back(f().File1.pattern());
        enabled.push_back(f().Command1.enabled());
    }
    EXPECT_EQ(patterns, (std::vector<std::string>{"*", "*.", "*.t", "*.tx", "*.txt"}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(fixture_.listed(), (std::vector<std::string>{"one.txt", "two.txt"}));
}

TEST_F(SelectionChainTest, PickedEntryAppliesLikeTyping) {
    RecordingText shown;
    f().oldname.attach(&shown);
    f().Dir1.setPath(top_ / "texts");
    EXPECT_FALSE(f().Command1.enabled());
    f().oldname.userPicked(0);  // "*.txt"
    EXPECT_EQ(f().oldname.text(), "*.txt");
    EXPECT_EQ(shown.shown.back(), "*.txt");
    EXPECT_EQ(f().File1.pattern(), "*.txt");
    EXPECT_TRUE(f().Command1.enabled());
    f().oldname.attach(nullptr);
}

TEST_F(SelectionChainTest, ShowHiddenListsHiddenFilesButLeavesTheButton) {
    f().Dir1.setPath(top_ / "hidden");
    const std::int64_t visible = hiddenByAttribute_ ? 0 : 1;
    EXPECT_EQ(f().File1.count(), visible);
    EXPECT_EQ(f().Command1.enabled(), visible > 0);

    f().Check4.userClicked();
    EXPECT_EQ(f().Check4.value(), CheckValue::ticked);
    EXPECT_EQ(f().File1.count(), 2);
    EXPECT_EQ(f().Command1.enabled(), visible > 0);

    f().oldname.userEdited("*.jp*");
    EXPECT_TRUE(f().Command1.enabled());

    f().Check4.userClicked();
    EXPECT_EQ(f().File1.count(), visible);
}

// Picking the pattern the box already shows is still a write of the list's pattern, and the
// button follows it.
TEST_F(SelectionChainTest, PickingTheSamePatternUpdatesTheButton) {
    if (!hiddenByAttribute_) {
        GTEST_SKIP() << "user attributes cannot be set here";
    }
    f().Dir1.setPath(top_ / "hidden");
    f().Check4.userClicked();
    EXPECT_EQ(f().File1.count(), 2);
    EXPECT_FALSE(f().Command1.enabled());
    f().oldname.userPicked(1);  // "*.jpg", as the box shows it
    EXPECT_TRUE(f().Command1.enabled());
}

TEST_F(SelectionChainTest, GreyedShowHiddenCountsAsTickedAndAClickTogglesBetweenTwo) {
    f().Dir1.setPath(top_ / "hidden");
    f().Check4.setValue(CheckValue::greyed);
    EXPECT_EQ(f().File1.count(), 2);
    f().Check4.userClicked();
    EXPECT_EQ(f().Check4.value(), CheckValue::ticked);
    f().Check4.userClicked();
    EXPECT_EQ(f().Check4.value(), CheckValue::clear);
}

TEST_F(SelectionChainTest, RefreshAfterARunLeavesTheButtonEnabled) {
    TempFolder other;
    writeFile(other.root() / "x.jpg");
    f().Dir1.setPath(other.root());
    f().newname3.userEdited(".png");
    ASSERT_TRUE(f().Command1.enabled());

    f().Command1.userClicked();

    EXPECT_EQ(namesIn(other.root()), (std::vector<std::string>{"pix0.png"}));
    EXPECT_EQ(f().File1.count(), 0);
    EXPECT_TRUE(f().Command1.enabled());
    EXPECT_EQ(f().Label2.text(), "1 из 1");

    f().Command1.userClicked();
    EXPECT_EQ(f().Label2.text(), "0 из 0");
}

TEST_F(SelectionChainTest, UnreadableDriveIsReportedOnceAndTheListGoesBack) {
    const fs::path missing = top_ / "no-such-drive";
    fixture_.create(top_ / "empty", {temporaryDrive(), missing});
    f().Dir1.setPath(top_ / "photos");

    f().Drive1.setDrive(missing);

    ASSERT_EQ(fixture_.boxes->shown.size(), 1u);
    EXPECT_EQ(fixture_.boxes->shown[0].prompt, "Ошибочка! Диск [" + shownDrive(missing) + "]");
    EXPECT_EQ(fixture_.boxes->shown[0].title, "Что-то с дисками");
    EXPECT_EQ(fixture_.boxes->shown[0].style, 16);
    EXPECT_EQ(f().Drive1.drive(), temporaryDrive());
    EXPECT_EQ(f().Dir1.path(), top_ / "photos");
    EXPECT_EQ(f().File1.count(), 2);
    EXPECT_TRUE(f().Command1.enabled());
}

TEST_F(SelectionChainTest, WhenTheOpenFoldersDriveFailsTooTwoBoxesAreShown) {
    TempFolder drive;
    const fs::path open = drive.root() / "open";
    fs::create_directories(open);
    const fs::path missing = top_ / "no-such-drive";
    fixture_.create(top_ / "empty", {temporaryDrive(), drive.root(), missing});
    f().Dir1.setPath(open);
    f().Drive1.setDrive(open);
    fs::remove_all(drive.root());

    f().Drive1.setDrive(missing);

    ASSERT_EQ(fixture_.boxes->shown.size(), 2u);
    EXPECT_NE(fixture_.boxes->shown[1].prompt.find(shownDrive(drive.root())), std::string::npos);
    EXPECT_EQ(f().Drive1.drive(), drive.root());
    EXPECT_EQ(f().Dir1.path(), open);
}

TEST_F(SelectionChainTest, AGivenUpDriveWaitCountsAsAnUnreadableDrive) {
    TempFolder drive;
    fixture_.create(top_ / "empty", {temporaryDrive(), drive.root()});
    f().Dir1.setPath(top_ / "photos");
    fixture_.waiter.givingUp = 1;

    f().Drive1.setDrive(drive.root());

    ASSERT_EQ(fixture_.boxes->shown.size(), 1u);
    EXPECT_EQ(fixture_.boxes->shown[0].title, "Что-то с дисками");
    EXPECT_EQ(f().Drive1.drive(), temporaryDrive());
    EXPECT_EQ(f().Dir1.path(), top_ / "photos");
}

TEST_F(SelectionChainTest, AGivenUpFolderWaitLeavesTheFolderListWhereItWas) {
    f().Dir1.setPath(top_ / "photos");
    fixture_.waiter.givingUp = 1;
    f().Dir1.setPath(top_ / "texts");
    EXPECT_EQ(f().Dir1.path(), top_ / "photos");
    EXPECT_EQ(f().File1.count(), 2);
    EXPECT_TRUE(fixture_.boxes->shown.empty());
}

TEST_F(SelectionChainTest, AGivenUpReReadListsNothing) {
    f().Dir1.setPath(top_ / "photos");
    fixture_.waiter.givingUp = 1;
    f().oldname.userEdited("*.JPG");
    EXPECT_EQ(f().File1.count(), 0);
    EXPECT_FALSE(f().Command1.enabled());
}

}  // namespace
