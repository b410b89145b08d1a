// Choosing drive, folder, pattern and show-hidden with the real controls of the Win32 window,
// and the start-number field as the user types into it.
#include <gtest/gtest.h>

#include "tests/mainwindow/win32/window_fixture.h"
#include "tests/support/files.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;
using namespace bastrel::testing;

class Win32SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        top_ = folder_.root();
        for (const char* name : {"photos", "texts", "empty"}) {
            fs::create_directories(top_ / name);
        }
        for (const char* name : {"a.jpg", "b.JPG", "c.png"}) {
            writeFile(top_ / "photos" / name);
        }
        for (const char* name : {"one.txt", "two.txt", "notes.doc"}) {
            writeFile(top_ / "texts" / name);
        }
        writeFile(top_ / "texts" / "secret.txt");
        ::SetFileAttributesW((top_ / "texts" / "secret.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    }

    // The row of the folder list that shows the text.
    static int rowNamed(WindowFixture& fixture, const std::string& text) {
        const form::FolderList& list = fixture.form().Dir1;
        for (std::size_t row = 0; row < list.rowCount(); ++row) {
            if (list.rowText(row) == text) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }

    TempFolder folder_;
    fs::path top_;
};

TEST_F(Win32SelectionTest, ADoubleClickedFolderMovesTheFileListAndTheButton) {
    WindowFixture fixture(top_);
    EXPECT_EQ(fixture.rowCount("Dir1"), static_cast<int>(fixture.form().Dir1.rowCount()));
    const int photos = rowNamed(fixture, "photos");
    ASSERT_GE(photos, 0);
    EXPECT_FALSE(::IsWindowEnabled(fixture.control("Command1")));

    fixture.doubleClickRow("Dir1", photos);

    EXPECT_EQ(fixture.form().Dir1.path(), top_ / "photos");
    EXPECT_EQ(fixture.rowCount("File1"), 2);
    EXPECT_TRUE(::IsWindowEnabled(fixture.control("Command1")));
    const int open = static_cast<int>(::SendMessageW(fixture.control("Dir1"), LB_GETCURSEL, 0, 0));
    EXPECT_EQ(fixture.form().Dir1.rowText(static_cast<std::size_t>(open)), "photos");
}

TEST_F(Win32SelectionTest, EnterOnAFolderOpensIt) {
    WindowFixture fixture(top_);
    const int texts = rowNamed(fixture, "texts");
    ASSERT_GE(texts, 0);
    ::SendMessageW(fixture.control("Dir1"), LB_SETCURSEL, static_cast<WPARAM>(texts), 0);
    fixture.press(fixture.control("Dir1"), VK_RETURN);
    EXPECT_EQ(fixture.form().Dir1.path(), top_ / "texts");
}

TEST_F(Win32SelectionTest, APatternTypedKeyByKeyIsAppliedAfterEveryKey) {
    WindowFixture fixture(top_ / "texts");
    const HWND edit = fixture.editOf("oldname");
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    std::vector<std::string> patterns;
    std::vector<int> counts;
    std::vector<bool> enabled;
    for (const wchar_t key : std::wstring(L"*.txt")) {
        fixture.type(edit, std::wstring(1, key));
        patterns.push_back(fixture.form().File1.pattern());
        counts.push_back(fixture.rowCount("File1"));
        enabled.push_back(::IsWindowEnabled(fixture.control("Command1")) != FALSE);
    }
    EXPECT_EQ(patterns, (std::vector<std::string>{"*", "*.", "*.t", "*.tx", "*.txt"}));
    EXPECT_EQ(counts, (std::vector<int>{3, 0, 0, 0, 2}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, false, true}));
}

TEST_F(Win32SelectionTest, AnEntryPickedWithTheArrowKeyAppliesLikeTyping) {
    WindowFixture fixture(top_ / "texts");
    EXPECT_EQ(fixture.rowCount("File1"), 0);
    // "*.jpg", the second entry, is current; the one above it is "*.txt".
    fixture.press(fixture.editOf("oldname"), VK_UP);
    EXPECT_EQ(textOf(fixture.control("oldname")), "*.txt");
    EXPECT_EQ(fixture.form().File1.pattern(), "*.txt");
    EXPECT_EQ(fixture.rowCount("File1"), 2);
    EXPECT_TRUE(::IsWindowEnabled(fixture.control("Command1")));
}

TEST_F(Win32SelectionTest, ShowHiddenListsTheHiddenFileButLeavesTheButton) {
    WindowFixture fixture(top_ / "texts");
    ::SendMessageW(fixture.editOf("oldname"), EM_SETSEL, 0, -1);
    fixture.type(fixture.editOf("oldname"), L"sec*");
    EXPECT_EQ(fixture.rowCount("File1"), 0);
    fixture.click("Check4");
    EXPECT_EQ(::SendMessageW(fixture.control("Check4"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(fixture.rowCount("File1"), 1);
    EXPECT_FALSE(::IsWindowEnabled(fixture.control("Command1")));
    fixture.click("Check4");
    EXPECT_EQ(fixture.rowCount("File1"), 0);
}

// The test prefix has a floppy drive a: with no medium in it.
TEST_F(Win32SelectionTest, ADriveWithoutAMediumIsReportedAndTheListGoesBack) {
    if (::GetDriveTypeW(L"A:\\") != DRIVE_REMOVABLE) {
        GTEST_SKIP() << "this machine has no removable drive a:";
    }
    WindowFixture fixture(top_ / "photos");
    BoxAnswerer boxes;
    const std::string before = textOf(fixture.control("Drive1"));
    ASSERT_NE(before, "a:");

    fixture.press(fixture.control("Drive1"), VK_HOME);  // the first drive, a:
    pumpFor(std::chrono::milliseconds(100));

    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Ошибочка! Диск [a:]");
    EXPECT_EQ(boxes.seen[0].title, "Что-то с дисками");
    EXPECT_TRUE(boxes.seen[0].ok);
    EXPECT_FALSE(boxes.seen[0].cancel);
    EXPECT_EQ(boxes.seen[0].owner, fixture.window().window());
    EXPECT_EQ(textOf(fixture.control("Drive1")), before);
    EXPECT_EQ(fixture.form().Dir1.path(), top_ / "photos");
    EXPECT_EQ(fixture.rowCount("File1"), 2);
}

struct Typed {
    const char* name;
    const wchar_t* keys;  // typed over the selected text
    const char* shown;
};

class Win32StartNumberTest : public ::testing::TestWithParam<Typed> {
protected:
    TempFolder folder_;
};

TEST_P(Win32StartNumberTest, TheFieldShowsTheDisplayTextOfItsLeadingNumber) {
    WindowFixture fixture(folder_.root());
    const HWND field = fixture.control("newname2");
    ::SetFocus(field);
    ::SendMessageW(field, EM_SETSEL, 0, -1);
    fixture.type(field, GetParam().keys);
    EXPECT_EQ(textOf(field), GetParam().shown);
    EXPECT_EQ(fixture.form().newname2.text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Win32StartNumberTest,
    ::testing::Values(Typed{"leading_zeros", L"007", "7"}, Typed{"letter_after", L"12a", "12"},
                      Typed{"letter_before", L"a12", "12"},
                      // Alone, a minus is no number yet: it goes.
                      Typed{"minus_then_digit", L"-5", "5"}, Typed{"digits_then_minus", L"5-", "5"},
                      Typed{"all_deleted", L"\b", "0"}),
    [](const ::testing::TestParamInfo<Typed>& info) { return std::string(info.param.name); });

// Pasted whole: a text that the field rewrites at once, caret at its end.
TEST_F(Win32SelectionTest, APastedNumberIsRewrittenAndLeavingTheFieldKeepsIt) {
    WindowFixture fixture(folder_.root());
    const HWND field = fixture.control("newname2");
    ::SetFocus(field);
    ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1e3"));
    pump();
    EXPECT_EQ(textOf(field), "1000");
    ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"&HFFFF"));
    pump();
    EXPECT_EQ(textOf(field), "-1");
    ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-5x"));
    pump();
    EXPECT_EQ(textOf(field), "-5");
    ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1e3"));
    pump();
    DWORD start = 0;
    ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    EXPECT_EQ(start, 4u);
    fixture.press(field, VK_TAB);
    EXPECT_EQ(::GetFocus(), fixture.control("Check1"));
    EXPECT_EQ(textOf(field), "1000");
}

}  // namespace
}  // namespace bastrel
