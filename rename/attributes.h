#pragma once

#include <cstdint>

namespace bastrel {

// A file attribute word in the values that Windows uses.
using AttributeWord = std::uint32_t;

namespace attribute {
inline constexpr AttributeWord readOnly = 1;
inline constexpr AttributeWord hidden = 2;
inline constexpr AttributeWord system = 4;
inline constexpr AttributeWord archive = 32;
// None of the others; never stored as a bit of its own.
inline constexpr AttributeWord normal = 128;
// The bits that Bastrel sets and keeps.
inline constexpr AttributeWord known = readOnly | hidden | system | archive;
}  // namespace attribute

// The known bits of a word; normal (128) and everything else are dropped.
constexpr AttributeWord knownAttributes(AttributeWord word) {
    return word & attribute::known;
}

// The word as it is reported: the known bits, or normal when none of them is set.
constexpr AttributeWord reportedAttributes(AttributeWord word) {
    const AttributeWord known = knownAttributes(word);
    return known == 0 ? attribute::normal : known;
}

}  // namespace bastrel
