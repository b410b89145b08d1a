// The About and Help windows of the Win32 program, opened from the real menu: their frames,
// controls and texts, one of each, and the link through a recording opener.
#include <gtest/gtest.h>

#include "resources/texts/info_texts.h"
#include "tests/mainwindow/win32/window_fixture.h"
#include "toolkit/win32/dialog_units.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;
using namespace bastrel::testing;

int windowsOfClass(const wchar_t* className) {
    struct Count {
        const wchar_t* className;
        int found = 0;
    } count{className};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& count = *reinterpret_cast<Count*>(data);
            if (classOf(window) == count.className) {
                ++count.found;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.found;
}

SIZE clientSizeOf(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return {client.right, client.bottom};
}

LOGFONTW fontOf(HWND control) {
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    return font;
}

void expectInfoFrame(HWND window, HWND owner) {
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    EXPECT_NE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CHILD), 0);
    EXPECT_EQ(::GetWindow(window, GW_OWNER), owner);
    EXPECT_TRUE(::IsWindowVisible(window));
}

void expectTextBox(HWND box, const std::string& text) {
    EXPECT_EQ(textOf(box), text);
    const LONG style = ::GetWindowLongW(box, GWL_STYLE);
    EXPECT_NE(style & ES_MULTILINE, 0);
    EXPECT_NE(style & ES_READONLY, 0);
    EXPECT_NE(style & WS_VSCROLL, 0);
    EXPECT_EQ(style & (WS_HSCROLL | ES_AUTOHSCROLL), 0);  // long lines wrap
    EXPECT_EQ(::GetFocus(), box);
    EXPECT_EQ(::SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

class Win32InfoWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (win32::screenDpi() != 96) {
            GTEST_SKIP() << "the places in pixels are those of 96 dots per inch";
        }
        fixture_ = std::make_unique<WindowFixture>(folder_.root());
    }
    TempFolder folder_;
    std::unique_ptr<WindowFixture> fixture_;
};

TEST_F(Win32InfoWindowsTest, AboutOpensOnceWithItsTextLogoAndLink) {
    fixture_->choose("about");
    fixture_->choose("about");
    EXPECT_EQ(windowsOfClass(L"BastrelForm2"), 1);
    win32::AboutWindow* about = fixture_->window().infoWindows().about();
    ASSERT_NE(about, nullptr);
    const HWND window = about->window();
    EXPECT_EQ(textOf(window), "О программе");
    EXPECT_EQ(clientSizeOf(window).cx, 313);
    EXPECT_EQ(clientSizeOf(window).cy, 201);
    expectInfoFrame(window, fixture_->window().window());

    const HWND text = about->textBox();
    expectTextBox(text, std::string(info::aboutText()));
    const RECT textPlace = placeInWindow(text);
    EXPECT_EQ(textPlace.left, 8);
    EXPECT_EQ(textPlace.top, 56);
    EXPECT_EQ(textPlace.right, 305);
    EXPECT_EQ(textPlace.bottom, 193);

    const RECT logoPlace = placeInWindow(about->logo());
    EXPECT_EQ(logoPlace.left, 8);
    EXPECT_EQ(logoPlace.top, 8);
    EXPECT_EQ(logoPlace.right - logoPlace.left, 102);
    EXPECT_EQ(logoPlace.bottom - logoPlace.top, 43);
    BITMAP logo{};
    ASSERT_NE(::GetObjectW(reinterpret_cast<HBITMAP>(
                               ::SendMessageW(about->logo(), STM_GETIMAGE, IMAGE_BITMAP, 0)),
                           sizeof logo, &logo),
              0);
    EXPECT_EQ(logo.bmWidth, 100);
    EXPECT_EQ(logo.bmHeight, 41);

    const HWND link = about->link();
    EXPECT_EQ(textOf(link), info::webAddress());
    const RECT linkPlace = placeInWindow(link);
    EXPECT_EQ(linkPlace.left, 112);
    EXPECT_EQ(linkPlace.top, 16);
    EXPECT_EQ(linkPlace.right, 305);
    EXPECT_EQ(linkPlace.bottom, 41);
    EXPECT_EQ(::GetWindowLongW(link, GWL_STYLE) & (WS_TABSTOP | SS_TYPEMASK), SS_CENTER);
    const LOGFONTW font = fontOf(link);
    EXPECT_STREQ(font.lfFaceName, L"Tahoma");
    EXPECT_EQ(font.lfHeight, -16);  // 12 points
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_TRUE(font.lfUnderline);
    EXPECT_EQ(font.lfCharSet, 204);
    const HDC dc = ::GetDC(link);
    ::SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(link));
    EXPECT_EQ(::GetTextColor(dc), RGB(0, 0, 255));
    ::ReleaseDC(link, dc);
}

TEST_F(Win32InfoWindowsTest, TheLinksPointerIsTheHandWithItsFingertipAsHotSpot) {
    fixture_->choose("about");
    win32::AboutWindow* about = fixture_->window().infoWindows().about();
    ASSERT_NE(about, nullptr);
    ::SendMessageW(about->window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(about->link()),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    ICONINFO pointer{};
    ASSERT_TRUE(::GetIconInfo(::GetCursor(), &pointer));
    EXPECT_FALSE(pointer.fIcon);
    EXPECT_EQ(pointer.xHotspot, 12u);
    EXPECT_EQ(pointer.yHotspot, 1u);
    BITMAP mask{};
    ::GetObjectW(pointer.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, 32);
    for (const HBITMAP bitmap : {pointer.hbmMask, pointer.hbmColor}) {
        if (bitmap != nullptr) {
            ::DeleteObject(bitmap);
        }
    }
}

// A click opens the address once; the second press of a double click opens nothing more.
TEST_F(Win32InfoWindowsTest, AClickOnTheLinkOpensTheAddressThroughTheOpener) {
    fixture_->choose("about");
    const HWND link = fixture_->window().infoWindows().about()->link();
    const LPARAM at = MAKELPARAM(10, 5);
    ::SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(link, WM_LBUTTONUP, 0, at);
    pump();
    ASSERT_EQ(fixture_->opener().opened.size(), 1u);
    EXPECT_EQ(fixture_->opener().opened[0], info::webAddress());
    ::SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(link, WM_LBUTTONUP, 0, at);
    ::SendMessageW(link, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::SendMessageW(link, WM_LBUTTONUP, 0, at);
    pump();
    EXPECT_EQ(fixture_->opener().opened.size(), 2u);
    EXPECT_NE(fixture_->window().infoWindows().about(), nullptr);
}

TEST_F(Win32InfoWindowsTest, HelpOpensOnceWithItsText) {
    fixture_->choose("hlp");
    fixture_->choose("hlp");
    EXPECT_EQ(windowsOfClass(L"BastrelForm3"), 1);
    win32::HelpWindow* help = fixture_->window().infoWindows().help();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(textOf(help->window()), "Помощь");
    EXPECT_EQ(clientSizeOf(help->window()).cx, 305);
    EXPECT_EQ(clientSizeOf(help->window()).cy, 305);
    expectInfoFrame(help->window(), fixture_->window().window());
    expectTextBox(help->textBox(), info::helpText(info::hostOf(info::webAddress())));
    const RECT place = placeInWindow(help->textBox());
    EXPECT_EQ(place.left, 8);
    EXPECT_EQ(place.top, 8);
    EXPECT_EQ(place.right, 297);
    EXPECT_EQ(place.bottom, 297);
}

// Typing, Enter and Escape change nothing and close nothing; the main window goes on working
// with both windows open.
TEST_F(Win32InfoWindowsTest, KeysChangeNothingAndTheMainWindowKeepsWorking) {
    fixture_->choose("about");
    fixture_->choose("hlp");
    win32::HelpWindow* help = fixture_->window().infoWindows().help();
    ASSERT_NE(help, nullptr);
    const std::string text = textOf(help->textBox());
    for (const WPARAM key : {WPARAM{'A'}, WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}, WPARAM{VK_TAB}}) {
        fixture_->press(help->textBox(), key);
    }
    fixture_->type(help->textBox(), L"x\r\x1b\t");
    EXPECT_EQ(textOf(help->textBox()), text);
    EXPECT_EQ(::GetFocus(), help->textBox());
    ASSERT_NE(fixture_->window().infoWindows().help(), nullptr);
    ASSERT_NE(fixture_->window().infoWindows().about(), nullptr);

    fixture_->click("Check1");
    EXPECT_EQ(fixture_->form().Check1.value(), CheckValue::ticked);
}

TEST_F(Win32InfoWindowsTest, AClosedWindowIsBuiltAnewFromItsFirstLine) {
    fixture_->choose("about");
    win32::AboutWindow* about = fixture_->window().infoWindows().about();
    ASSERT_NE(about, nullptr);
    ::SendMessageW(about->textBox(), EM_LINESCROLL, 0, 5);
    EXPECT_GT(::SendMessageW(about->textBox(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    ::SendMessageW(about->window(), WM_CLOSE, 0, 0);
    pump();
    EXPECT_EQ(fixture_->window().infoWindows().about(), nullptr);
    EXPECT_EQ(windowsOfClass(L"BastrelForm2"), 0);
    fixture_->choose("about");
    about = fixture_->window().infoWindows().about();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(::SendMessageW(about->textBox(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

}  // namespace
}  // namespace bastrel
