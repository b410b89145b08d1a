#include "infowindows/win32/text_window.h"

#include "platform/windows/wide_text.h"
#include "toolkit/win32/accessible_object.h"
#include "toolkit/win32/dialog_units.h"

namespace bastrel::win32 {

namespace {

// Overlapped, so that the system places it as it places new windows; owned all the same.
constexpr DWORD frameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD frameExStyle = WS_EX_TOOLWINDOW;

}  // namespace

InfoWindow::~InfoWindow() {
    if (window_ != nullptr) {
        ::DestroyWindow(window_);
    }
}

void InfoWindow::create(HWND owner, const wchar_t* className, const info::InfoFrame& frame) {
    const SIZE client{pixelsOfTwips(frame.clientWidth), pixelsOfTwips(frame.clientHeight)};
    const SIZE outer = windowSizeFor(client, frameStyle, frameExStyle, false);
    window_ = createTargetWindow(className, nullptr, nullptr, frameExStyle, frameStyle,
                                 wideFromUtf8(frame.caption).c_str(), defaultPlace(outer), owner,
                                 nullptr, *this);
    fitClientSize(window_, client);
    // Screen readers take it for the dialog it is, named by its caption.
    AccessibleFacts facts;
    facts.role = ROLE_SYSTEM_DIALOG;
    serveAccessibleObject(window_, std::move(facts));
}

void InfoWindow::addTextBox(const info::InfoControl& control, const std::string& text,
                            std::string_view accessibleName) {
    const RECT place = placeOf(control.place);
    textBox_ =
        ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", wideFromUtf8(text).c_str(),
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE |
                              ES_READONLY | ES_AUTOVSCROLL,
                          place.left, place.top, place.right - place.left, place.bottom - place.top,
                          window_, reinterpret_cast<HMENU>(1000), programInstance(), nullptr);
    setFont(textBox_, dialogFont());
    AccessibleFacts facts;
    facts.role = ROLE_SYSTEM_TEXT;
    facts.name = [name = wideFromUtf8(accessibleName)] { return name; };
    serveAccessibleObject(textBox_, std::move(facts));
}

void InfoWindow::present() {
    if (::IsIconic(window_)) {
        ::ShowWindow(window_, SW_RESTORE);
    }
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
    ::SetActiveWindow(window_);
    if (textBox_ != nullptr && ::GetFocus() != textBox_) {
        ::SetFocus(textBox_);
    }
}

bool InfoWindow::handleOwn(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

LRESULT InfoWindow::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (handleOwn(message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_CTLCOLORSTATIC:
            // The read-only text box keeps the white of a text box.
            if (reinterpret_cast<HWND>(lParam) == textBox_) {
                const HDC dc = reinterpret_cast<HDC>(wParam);
                ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
                ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
            }
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && textBox_ != nullptr) {
                ::SetFocus(textBox_);
                return 0;
            }
            break;
        case WM_DESTROY:
            window_ = nullptr;
            textBox_ = nullptr;
            break;
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace bastrel::win32
