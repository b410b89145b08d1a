#pragma once

#include <string>

namespace bastrel::win32 {

// Opens a web address in the user's browser without waiting and without a result.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void open(const std::wstring& address) = 0;
};

// Hands the address to the shell (ShellExecuteW) as the one thing to open: no command line
// is built, so no text of the address can become another program's argument.
class ShellLinkOpener final : public LinkOpener {
public:
    void open(const std::wstring& address) override;
};

}  // namespace bastrel::win32
