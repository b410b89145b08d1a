#pragma once

#include <QUrl>

namespace bastrel {

// Opens a web address in the user's browser without waiting and without a result.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void open(const QUrl& address) = 0;
};

// Asks the desktop to open the address; where it cannot, starts xdg-open with the address as
// its one argument (no shell is involved).
class DesktopLinkOpener final : public LinkOpener {
public:
    void open(const QUrl& address) override;
};

}  // namespace bastrel
