#pragma once

#include <string_view>

namespace bastrel {

// The next character of a native name, read as UTF-8. A byte that does not begin a valid
// UTF-8 sequence stands for itself as the code point 0xDC00 + byte, so every name has a
// character sequence and no two byte strings share one. Advances position past it.
char32_t nextCharacter(std::string_view name, std::size_t& position);

// The character with its case folded to lower case, the same in every process locale.
char32_t foldedCase(char32_t character);

// Natural order of file names: runs of digits compare by their value (img2 before img10),
// other characters by their code points without regard to case ("ё" right after "е").
// Names that this leaves equal (a01 and a1, A and a) are ordered by their bytes, so the
// order is total. The result is negative, zero or positive, as for strcmp.
int naturalCompare(std::string_view left, std::string_view right);

inline bool naturalLess(std::string_view left, std::string_view right) {
    return naturalCompare(left, right) < 0;
}

}  // namespace bastrel
