#pragma once

#include <QList>
#include <QUrl>

#include "link_opener.h"

// Keeps the addresses that it is asked to open instead of starting a browser.
class RecordingLinkOpener final : public bastrel::LinkOpener {
public:
    void open(const QUrl& address) override { opened.append(address); }

    QList<QUrl> opened;
};
