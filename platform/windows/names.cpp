#include "platform/windows/names.h"

#include <array>

namespace bastrel {

namespace {

wchar_t upper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool equalsIgnoringCase(std::wstring_view text, std::wstring_view upperWord) {
    if (text.size() != upperWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (upper(text[i]) != upperWord[i]) {
            return false;
        }
    }
    return true;
}

// The part before the first dot names the device, whatever follows; blanks before the dot
// do not change that.
bool isDeviceName(std::wstring_view name) {
    std::wstring_view base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') {
        base.remove_suffix(1);
    }
    constexpr std::array<std::wstring_view, 4> devices = {L"CON", L"PRN", L"AUX", L"NUL"};
    for (const std::wstring_view device : devices) {
        if (equalsIgnoringCase(base, device)) {
            return true;
        }
    }
    const auto isPortDigit = [](wchar_t c) {
        return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
    };
    if (base.size() == 4 && isPortDigit(base[3])) {
        const std::wstring_view stem = base.substr(0, 3);
        return equalsIgnoringCase(stem, L"COM") || equalsIgnoringCase(stem, L"LPT");
    }
    return false;
}

}  // namespace

bool isAddressableName(std::wstring_view name) {
    if (name.empty() || name == L"." || name == L"..") {
        return false;
    }
    for (const wchar_t c : name) {
        if (c < 32 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) {
            return false;
        }
    }
    return true;
}

bool isWindowsFileName(std::wstring_view name) {
    if (!isAddressableName(name)) {
        return false;
    }
    if (name.back() == L'.' || name.back() == L' ') {
        return false;
    }
    return !isDeviceName(name);
}

}  // namespace bastrel
