#pragma once

#include "mainwindow/form/link_opener.h"

namespace bastrel::win32 {

// Hands the address to the shell (ShellExecuteW) as the one thing to open: no command line
// is built, so no text of the address can become another program's argument.
class ShellLinkOpener final : public LinkOpener {
public:
    void open(std::string_view address) override;
};

}  // namespace bastrel::win32
