#pragma once

#include <string>
#include <string_view>

namespace bastrel {

// The bytes as UTF-8 text: valid sequences are kept, every byte that is not part of
// one becomes U+FFFD, so that a name that is not UTF-8 can still be shown.
std::string readableText(std::string_view bytes);

}  // namespace bastrel
