#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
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

// Appends the name's sort key to `key`: a byte string whose order (as unsigned bytes, as
// std::string::compare gives it) is the natural order, made once per name so that sorting
// many names compares bytes only. Two names compare as their keys do, and where their keys
// are equal, as their own bytes do: that is naturalCompare's result.
void appendNaturalSortKey(std::string_view name, std::string& key);

inline std::string naturalSortKey(std::string_view name) {
    std::string key;
    appendNaturalSortKey(name, key);
    return key;
}

// The first bytes of the sort key, enough for the names that cameras give (IMG_1234.JPG,
// DSC01234.JPG, a number of up to seven digits) to differ in them.
inline constexpr std::size_t naturalKeyHeadBytes = 12;

// The key's first naturalKeyHeadBytes bytes as two big-endian numbers, padded with zeros
// (no key has a zero byte, so a short key keeps its place): two names whose heads differ
// are ordered as their heads are; for two whose heads are equal, naturalCompare decides.
// Made without the rest of the key.
struct NaturalKeyHead {
    std::uint64_t high = 0;  // bytes 0 to 7
    std::uint32_t low = 0;   // bytes 8 to 11

    auto operator<=>(const NaturalKeyHead&) const = default;
};

NaturalKeyHead naturalKeyHead(std::string_view name);

}  // namespace bastrel
