#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/form/link_opener.h"

namespace bastrel::testing {

// Keeps the addresses that it is asked to open instead of starting a browser.
class RecordingLinkOpener final : public LinkOpener {
public:
    void open(std::string_view address) override { opened.emplace_back(address); }

    std::vector<std::string> opened;
};

}  // namespace bastrel::testing
