// The pictures of the Win32 windows on a screen of 192 dots per inch, as the screen shows them:
// the folder pictures in Dir1 and the About window's logo are drawn at twice their size, each
// of their pixels one of the screen's, not a 96-dpi picture stretched. Run at 192 dpi by
// at-dpi.sh.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "infowindows/win32/logo_picture.h"
#include "resources/art/folder_art.h"
#include "tests/mainwindow/win32/window_fixture.h"
#include "toolkit/win32/dialog_units.h"

namespace bastrel {
namespace {

using namespace bastrel::testing;

// What the screen shows of a window's client area, as 0xRRGGBB pixels, row by row.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF;
    }
};

Shot pixelsOf(HDC source, int width, int height) {
    Shot shot;
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(static_cast<std::size_t>(width * height));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC memory = ::CreateCompatibleDC(source);
    const HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    ::GdiFlush();
    std::copy_n(static_cast<std::uint32_t*>(bits), shot.pixels.size(), shot.pixels.begin());
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::DeleteObject(bitmap);
    return shot;
}

Shot screenOf(HWND window) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpFor(std::chrono::milliseconds(100));
    RECT client{};
    ::GetClientRect(window, &client);
    const HDC dc = ::GetDC(window);
    Shot shot = pixelsOf(dc, client.right, client.bottom);
    ::ReleaseDC(window, dc);
    return shot;
}

class Win32ScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(win32::screenDpi(), 192) << "at-dpi.sh runs this at 192 dots per inch";
        std::filesystem::create_directory(folder_.root() / "sub");
        fixture_ = std::make_unique<WindowFixture>(folder_.root());
    }

    TempFolder folder_;
    std::unique_ptr<WindowFixture> fixture_;
};

// Each opaque pixel of the picture is on the screen as it is, the transparent ones show the
// row's background: no pixel is blended with its neighbours.
TEST_F(Win32ScaleTest, FolderPicturesAreDrawnAtTwiceTheirSizePixelForPixel) {
    const HWND dir1 = fixture_->control("Dir1");
    const int rows = static_cast<int>(::SendMessageW(dir1, LB_GETCOUNT, 0, 0));
    ASSERT_GE(rows, 2);
    const art::Pixels open = art::folderPicture(true, art::PictureScale::two);
    const art::Pixels closed = art::folderPicture(false, art::PictureScale::two);
    ASSERT_EQ(open.width, 32);
    // The open folder, which is the chosen row, and its subfolder below it.
    ::SendMessageW(dir1, LB_SETTOPINDEX, static_cast<WPARAM>(rows - 2), 0);
    const Shot shot = screenOf(dir1);
    const LRESULT chosen = ::SendMessageW(dir1, LB_GETCURSEL, 0, 0);
    const form::FolderList& folders = fixture_->form().Dir1;
    for (const int row : {rows - 2, rows - 1}) {
        SCOPED_TRACE(row);
        RECT item{};
        ::SendMessageW(dir1, LB_GETITEMRECT, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&item));
        // The row is as high as the picture.
        ASSERT_GE(item.bottom - item.top, 32);
        ASSERT_LE(item.bottom, shot.height);
        const COLORREF colour = ::GetSysColor(row == chosen ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        const std::uint32_t background =
            (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        const art::Pixels& picture = folders.rowOpen(static_cast<std::size_t>(row)) ? open : closed;
        // Indented by 8 pixels of 96 dpi a level.
        const int left = item.left + 2 + folders.rowDepth(static_cast<std::size_t>(row)) * 16;
        const int top = item.top + (item.bottom - item.top - 32) / 2;
        int different = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const std::uint32_t argb = picture.at(x, y);
                const std::uint32_t expected = (argb >> 24) != 0 ? argb & 0xFFFFFF : background;
                different += shot.at(left + x, top + y) != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(different, 0);
    }
}

TEST_F(Win32ScaleTest, TheLogoIsTheOneDrawnForTwiceTheSizeShownPixelForPixel) {
    fixture_->choose("about");
    win32::AboutWindow* about = fixture_->window().infoWindows().about();
    ASSERT_NE(about, nullptr);
    const HBITMAP logo = win32::loadLogo(192);
    BITMAP size{};
    ::GetObjectW(logo, sizeof size, &size);
    ASSERT_EQ(size.bmWidth, 200);
    ASSERT_EQ(size.bmHeight, 82);
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    const HGDIOBJ previous = ::SelectObject(memory, logo);
    const Shot expected = pixelsOf(memory, 200, 82);
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(logo);

    // The picture sits centred in its bordered box; where it is, the screen holds it whole.
    const Shot shot = screenOf(about->logo());
    ASSERT_GE(shot.width, 200);
    ASSERT_GE(shot.height, 82);
    const int left = (shot.width - 200) / 2;
    const int top = (shot.height - 82) / 2;
    int different = 0;
    for (int y = 0; y < 82; ++y) {
        for (int x = 0; x < 200; ++x) {
            different += shot.at(left + x, top + y) != expected.at(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(different, 0);
}

}  // namespace
}  // namespace bastrel
