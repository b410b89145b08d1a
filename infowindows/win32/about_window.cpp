#include "infowindows/win32/about_window.h"

#include "infowindows/win32/logo_picture.h"
#include "platform/windows/wide_text.h"
#include "resources/texts/info_texts.h"
#include "resources/win32/resource_ids.h"
#include "toolkit/win32/accessible_object.h"
#include "toolkit/win32/dialog_units.h"

namespace bastrel::win32 {

namespace {

constexpr int linkId = 1001;
constexpr int logoId = 1002;
constexpr COLORREF linkColour = RGB(info::linkLook.red, info::linkLook.green, info::linkLook.blue);

}  // namespace

AboutWindow::AboutWindow(HWND owner, LinkOpener& opener) : opener_(opener) {
    create(owner, L"BastrelForm2", info::aboutFrame);
    addTextBox(info::aboutTextBox, std::string(info::aboutText()), info::aboutTextName);

    const RECT linkPlace = placeOf(info::webLink.place);
    link_ = ::CreateWindowExW(0, L"STATIC", wideFromUtf8(info::webAddress()).c_str(),
                              WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOTIFY | SS_NOPREFIX,
                              linkPlace.left, linkPlace.top, linkPlace.right - linkPlace.left,
                              linkPlace.bottom - linkPlace.top, window(),
                              reinterpret_cast<HMENU>(linkId), programInstance(), nullptr);
    linkFont_ = createFont(wideFromUtf8(info::linkLook.face).c_str(), info::linkLook.points,
                           info::linkLook.underline, static_cast<BYTE>(info::linkLook.charset));
    setFont(link_, linkFont_);
    hand_ = static_cast<HCURSOR>(::LoadImageW(programInstance(),
                                              MAKEINTRESOURCEW(BASTREL_POINTING_HAND), IMAGE_CURSOR,
                                              0, 0, LR_DEFAULTSIZE));

    // The picture at its natural size inside a one-pixel border.
    const RECT logoPlace = placeOf(info::logo.place);
    logo_ = ::CreateWindowExW(0, L"STATIC", nullptr,
                              WS_CHILD | WS_VISIBLE | WS_BORDER | SS_BITMAP | SS_CENTERIMAGE,
                              logoPlace.left, logoPlace.top, logoPlace.right - logoPlace.left,
                              logoPlace.bottom - logoPlace.top, window(),
                              reinterpret_cast<HMENU>(logoId), programInstance(), nullptr);
    logoBitmap_ = loadLogo(screenDpi());
    if (logoBitmap_ != nullptr) {
        ::SendMessageW(logo_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logoBitmap_));
    }
    ::SetWindowPos(logo_, nullptr, logoPlace.left, logoPlace.top, logoPlace.right - logoPlace.left,
                   logoPlace.bottom - logoPlace.top, SWP_NOZORDER | SWP_NOACTIVATE);
    describeForScreenReaders();
}

// The link is a link named by its address, which a screen reader can follow though the link
// never takes the focus; the logo is a named picture.
void AboutWindow::describeForScreenReaders() {
    AccessibleFacts link;
    link.role = ROLE_SYSTEM_LINK;
    link.description = wideFromUtf8(info::linkDescription);
    link.defaultAction = [this] { opener_.open(info::webAddress()); };
    link.defaultActionName = L"Перейти";
    serveAccessibleObject(link_, std::move(link));
    AccessibleFacts logo;
    logo.role = ROLE_SYSTEM_GRAPHIC;
    logo.name = [] { return wideFromUtf8(info::logoName); };
    serveAccessibleObject(logo_, std::move(logo));
}

AboutWindow::~AboutWindow() {
    if (window() != nullptr) {
        ::DestroyWindow(window());
    }
    if (linkFont_ != nullptr) {
        ::DeleteObject(linkFont_);
    }
    if (logoBitmap_ != nullptr) {
        ::DeleteObject(logoBitmap_);
    }
    if (hand_ != nullptr) {
        ::DestroyCursor(hand_);
    }
}

bool AboutWindow::handleOwn(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lParam) == link_) {
                const HDC dc = reinterpret_cast<HDC>(wParam);
                ::SetTextColor(dc, linkColour);
                ::SetBkMode(dc, TRANSPARENT);
                result = reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
                return true;
            }
            return false;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == link_ && hand_ != nullptr) {
                ::SetCursor(hand_);
                result = TRUE;
                return true;
            }
            return false;
        case WM_COMMAND:
            // The second press of a double click comes as STN_DBLCLK: it opens nothing more.
            // The address is the stored constant, not whatever the label shows.
            if (LOWORD(wParam) == linkId && HIWORD(wParam) == STN_CLICKED) {
                opener_.open(info::webAddress());
                result = 0;
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace bastrel::win32
