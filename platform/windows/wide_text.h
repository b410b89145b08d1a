#pragma once

#include <string>
#include <string_view>

namespace bastrel {

// The program's text as the UTF-16 of the W calls, and back, without loss for anything that
// the system gives: a name of the file system may hold a lone surrogate, which UTF-8 cannot
// carry, so both go by WTF-8, UTF-8 that also writes a lone surrogate as its three bytes.
// UTF-16 made into text and read back is the same UTF-16; bytes that are not WTF-8 (which no
// system name gives) read as U+FFFD.
std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

}  // namespace bastrel
