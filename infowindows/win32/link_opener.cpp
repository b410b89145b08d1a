#include "link_opener.h"

#include <windows.h>

#include <shellapi.h>

namespace bastrel::win32 {

// The browser's window shows as usual: the shell opens the address itself, with no window of
// a program in between that could start minimised.
void ShellLinkOpener::open(const std::wstring& address) {
    ::ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace bastrel::win32
