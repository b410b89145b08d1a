#include "toolkit/win32/dialog_units.h"

namespace bastrel::win32 {

namespace {

constexpr int pointsPerInch = 72;
constexpr int dialogPoints = 8;

// A screen DC for measuring, released with the object.
class ScreenDc {
public:
    ScreenDc() : dc_(::GetDC(nullptr)) {}
    ~ScreenDc() { ::ReleaseDC(nullptr, dc_); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// A memory DC like the screen's, kept for measuring text on the window's thread: the
// screen's own DC is a round trip to the Wine server each time it is got and released
// (0.1 ms here), and a rename run measures Label2 once a frame.
HDC measuringDc() {
    static const HDC dc = ::CreateCompatibleDC(nullptr);
    return dc;
}

}  // namespace

int screenDpi() {
    static const int dpi = [] {
        const ScreenDc screen;
        const int measured = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
        return measured > 0 ? measured : 96;
    }();
    return dpi;
}

int pixelsOfTwips(int twips) {
    return form::pixelsOfTwips(twips, screenDpi());
}

RECT placeOf(const form::TwipsRect& place) {
    const form::PixelRect rect = form::pixelsOf(place, screenDpi());
    return {rect.left, rect.top, rect.right(), rect.bottom()};
}

HFONT createFont(const wchar_t* face, int points, bool underline, BYTE charset) {
    return ::CreateFontW(-::MulDiv(points, screenDpi(), pointsPerInch), 0, 0, 0, FW_NORMAL, FALSE,
                         underline ? TRUE : FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

HFONT dialogFont() {
    static const HFONT font = createFont(L"Tahoma", dialogPoints, false, DEFAULT_CHARSET);
    return font;
}

void setFont(HWND window, HFONT font) {
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

SIZE textExtent(HFONT font, const std::wstring& text) {
    const HDC dc = measuringDc();
    const HGDIOBJ previous = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, previous);
    return size;
}

int lineHeight(HFONT font) {
    const ScreenDc screen;
    const HGDIOBJ previous = ::SelectObject(screen.get(), font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen.get(), &metrics);
    ::SelectObject(screen.get(), previous);
    return metrics.tmHeight;
}

}  // namespace bastrel::win32
