// The Win32 main window as it is built: frame, places read back from the real controls,
// texts, lists, menu, font, tab order and the first focus.
#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <vector>

#include "tests/mainwindow/win32/window_fixture.h"
#include "tests/support/built_window.h"
#include "tests/support/files.h"
#include "toolkit/win32/dialog_units.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;
using namespace bastrel::testing;

class Win32LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (win32::screenDpi() != 96) {
            GTEST_SKIP() << "the places in pixels are those of 96 dots per inch";
        }
    }
    TempFolder folder_;
};

struct Place {
    const char* name;
    const wchar_t* className;
    RECT rect;  // left, top, right, bottom in the client area (in Frame1 for its boxes)
    const char* text;
};

class ControlPlaceTest : public Win32LayoutTest, public ::testing::WithParamInterface<Place> {};

TEST_P(ControlPlaceTest, StandsWhereTheLayoutTableSays) {
    WindowFixture fixture(folder_.root());
    const Place& row = GetParam();
    const HWND control = fixture.control(row.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(classOf(control), row.className);
    RECT place = placeInWindow(control);
    if (std::string_view(row.name).starts_with("Check") && std::string_view(row.name) != "Check4") {
        const RECT frame = placeInWindow(fixture.control("Frame1"));
        ::OffsetRect(&place, -frame.left, -frame.top);
    }
    if (std::string_view(row.name) == "Label1") {
        // Grows to the right where the font needs it.
        EXPECT_EQ(place.left, row.rect.left);
        EXPECT_EQ(place.top, row.rect.top);
        EXPECT_GE(place.right, row.rect.right);
    } else {
        EXPECT_EQ(place.left, row.rect.left);
        EXPECT_EQ(place.top, row.rect.top);
        EXPECT_EQ(place.right, row.rect.right);
        EXPECT_EQ(place.bottom, row.rect.bottom);
    }
    EXPECT_TRUE(::IsWindowVisible(control));
    if (std::string_view(row.name) != "Command1") {
        EXPECT_TRUE(::IsWindowEnabled(control));
    }
    if (row.text != nullptr) {
        EXPECT_EQ(textOf(control), row.text);
    }
    if (classOf(control) == L"Button" &&
        (::GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_3STATE) {
        EXPECT_EQ(::SendMessageW(control, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    }
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    EXPECT_STREQ(font.lfFaceName, L"Tahoma");
    EXPECT_EQ(font.lfHeight, -11);  // 8 points
}

// Every control as built but Label2, which takes the place of its text (see below).
std::vector<Place> placesAsBuilt() {
    const std::map<std::string_view, const wchar_t*> classes = {
        {"Drive1", L"ComboBox"}, {"Dir1", L"ListBox"},  {"oldname", L"ComboBox"},
        {"newname1", L"Edit"},   {"newname2", L"Edit"}, {"newname3", L"ComboBox"},
        {"Label1", L"Static"},   {"Frame1", L"Button"}, {"Check1", L"Button"},
        {"Check2", L"Button"},   {"Check3", L"Button"}, {"Command1", L"Button"},
        {"Check4", L"Button"},   {"File1", L"ListBox"},
    };
    std::vector<Place> places;
    for (const BuiltControl& built : builtControls) {
        if (built.name == "Label2") {
            continue;
        }
        places.push_back(
            {built.name.data(),
             classes.at(built.name),
             {built.left, built.top, built.left + built.width, built.top + built.height},
             built.text.empty() ? nullptr : built.text.data()});
    }
    return places;
}

INSTANTIATE_TEST_SUITE_P(Table, ControlPlaceTest, ::testing::ValuesIn(placesAsBuilt()),
                         [](const ::testing::TestParamInfo<Place>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Win32LayoutTest, IsAFixedToolWindowWithItsCaptionClientSizeAndIcon) {
    WindowFixture fixture(folder_.root());
    const HWND window = fixture.window().window();
    EXPECT_EQ(textOf(window), "Bastrel v 1.0");
    RECT client{};
    ::GetClientRect(window, &client);
    EXPECT_EQ(client.right, 345);
    EXPECT_EQ(client.bottom, 321);
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    const LONG exStyle = ::GetWindowLongW(window, GWL_EXSTYLE);
    EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0);  // small caption, no task-bar button
    EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0);
    EXPECT_NE(style & WS_SYSMENU, 0);  // the close box
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_NE(::GetClassLongPtrW(window, GCLP_HICON), 0);
    EXPECT_NE(::GetClassLongPtrW(window, GCLP_HICONSM), 0);
}

TEST_F(Win32LayoutTest, ProgressLabelTakesTheSizeOfItsTextAndKeepsItsRightEdge) {
    WindowFixture fixture(folder_.root());
    const HWND label = fixture.control("Label2");
    EXPECT_EQ(textOf(label), "0 из 0");
    RECT place = placeInWindow(label);
    EXPECT_EQ(place.right, 169);
    EXPECT_EQ(place.top, 192);
    const LONG shortWidth = place.right - place.left;
    fixture.form().Label2.setText("125 из 300");
    place = placeInWindow(label);
    EXPECT_EQ(textOf(label), "125 из 300");
    EXPECT_GT(place.right - place.left, shortWidth);
    EXPECT_EQ(place.right, 169);
}

TEST_F(Win32LayoutTest, ComboListsHoldTheirEntriesInOrder) {
    WindowFixture fixture(folder_.root());
    const auto entries = [&](std::string_view name) {
        std::vector<std::string> texts;
        const HWND combo = fixture.control(name);
        const auto count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t text[64] = {};
            ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(text));
            texts.push_back(utf8FromWide(text));
        }
        return texts;
    };
    EXPECT_EQ(entries("oldname"), (std::vector<std::string>{
                                      "*.txt", "*.jpg", "*.html", "*.htm", "*.css", "*.js", "*.vbs",
                                      "*.jpg", "*.gif", "*.png", "*.bmp", "*.mp3", "*.mid", "*.wav",
                                      "*.rar", "*.zip", "*.cab", "*.arj", "*.*"}));
    EXPECT_EQ(entries("newname3"),
              (std::vector<std::string>{".txt", ".jpg", ".html", ".htm", ".css", ".js", ".vbs",
                                        ".jpg", ".gif", ".png", ".bmp", ".mp3", ".mid", ".wav",
                                        ".rar", ".zip", ".cab", ".arj"}));
}

TEST_F(Win32LayoutTest, MenuHoldsItsItems) {
    WindowFixture fixture(folder_.root());
    const HMENU bar = ::GetMenu(fixture.window().window());
    ASSERT_EQ(::GetMenuItemCount(bar), 1);
    wchar_t title[32] = {};
    ::GetMenuStringW(bar, 0, title, 32, MF_BYPOSITION);
    EXPECT_STREQ(title, L"Меню");
    const HMENU menu = ::GetSubMenu(bar, 0);
    EXPECT_EQ(menu, fixture.window().menu());
    std::vector<std::string> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info{};
        wchar_t text[32] = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_ID;
        info.dwTypeData = text;
        info.cch = 32;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        if ((info.fType & MFT_SEPARATOR) != 0) {
            items.push_back("-");
            continue;
        }
        EXPECT_EQ(info.fState & (MFS_DISABLED | MFS_CHECKED), 0u) << utf8FromWide(text);
        items.push_back(utf8FromWide(text) + "=" + std::to_string(info.wID));
    }
    EXPECT_EQ(items,
              (std::vector<std::string>{"О программе=" + std::to_string(win32::menuItemId("about")),
                                        "Помощь=" + std::to_string(win32::menuItemId("hlp")), "-",
                                        "Выход=" + std::to_string(win32::menuItemId("ext"))}));
}

TEST_F(Win32LayoutTest, TabCyclesInItsOrderFromTheFirstFocus) {
    writeFile(folder_.root() / "a.jpg");
    WindowFixture fixture(folder_.root());
    const std::vector<std::string> cycle(tabCycleAround.begin(), tabCycleAround.end());
    const auto focusedName = [&]() -> std::string {
        HWND focus = ::GetFocus();
        for (const std::string& name : cycle) {
            const HWND control = fixture.control(name);
            if (focus == control || ::IsChild(control, focus)) {
                return name;
            }
        }
        return "?";
    };
    EXPECT_EQ(focusedName(), cycle.front());
    for (std::size_t i = 1; i < cycle.size(); ++i) {
        fixture.press(::GetFocus(), VK_TAB);
        EXPECT_EQ(focusedName(), cycle[i]) << "after " << cycle[i - 1];
    }
}

TEST_F(Win32LayoutTest, WithoutFilesTheFocusStartsOnTheDriveList) {
    WindowFixture fixture(folder_.root());
    EXPECT_FALSE(::IsWindowEnabled(fixture.control("Command1")));
    EXPECT_EQ(::GetFocus(), fixture.control("Drive1"));
}

}  // namespace
}  // namespace bastrel
