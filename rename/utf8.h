#pragma once

#include <cstddef>
#include <string_view>

namespace bastrel {

// One UTF-8 sequence of a text: its code point and its length in bytes. The length is 0 where
// no valid sequence starts (a stray continuation byte, an overlong form, a surrogate, a code
// point past U+10FFFF, a sequence cut short).
struct Utf8Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

// The program's one UTF-8 decoder. `position` must lie inside the text.
Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t position);
// The same, with surrogates taken as code points of their own (WTF-8, as names that Windows
// holds with a lone surrogate are written).
Utf8Sequence wtf8SequenceAt(std::string_view text, std::size_t position);

}  // namespace bastrel
