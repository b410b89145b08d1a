#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bastrel {

// The bytes as UTF-8 text: valid sequences are kept, every byte that is not part of
// one becomes U+FFFD, so that a name that is not UTF-8 can still be shown.
std::string readableText(std::string_view bytes);

// The UTF-8 text with at most `most` code points: a longer one keeps its beginning and its
// end with "…" between them.
std::string shortenedInTheMiddle(std::string_view text, std::size_t most);

}  // namespace bastrel
