#include "infowindows/win32/shell_link_opener.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/windows/wide_text.h"

namespace bastrel::win32 {

// The browser's window shows as usual: the shell opens the address itself, with no window of
// a program in between that could start minimised.
void ShellLinkOpener::open(std::string_view address) {
    ::ShellExecuteW(nullptr, L"open", wideFromUtf8(address).c_str(), nullptr, nullptr,
                    SW_SHOWNORMAL);
}

}  // namespace bastrel::win32
