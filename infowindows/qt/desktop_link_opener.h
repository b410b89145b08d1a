#pragma once

#include "mainwindow/form/link_opener.h"

namespace bastrel {

// Asks the desktop to open the address; where it cannot, starts xdg-open with the address as
// its one argument (no shell is involved).
class DesktopLinkOpener final : public LinkOpener {
public:
    void open(std::string_view address) override;
};

}  // namespace bastrel
