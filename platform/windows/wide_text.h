#pragma once

#include <string>
#include <string_view>

namespace bastrel {

// The program's UTF-8 text as the UTF-16 of the W calls, and back. A sequence that is not
// valid in the one becomes U+FFFD in the other.
std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

}  // namespace bastrel
