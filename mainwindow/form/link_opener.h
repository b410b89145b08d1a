#pragma once

#include <string_view>

namespace bastrel {

// Opens a web address (UTF-8) in the user's browser without waiting and without a result.
// The About window's link opens the maker's address through it; every front end has its own.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void open(std::string_view address) = 0;
};

}  // namespace bastrel
