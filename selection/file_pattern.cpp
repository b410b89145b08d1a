#include "selection/file_pattern.h"

#include <algorithm>

#include "selection/natural_order.h"

namespace bastrel {

namespace {

constexpr std::string_view blanks = " \t";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

void foldCharacters(std::string_view text, std::u32string& characters) {
    characters.clear();
    for (std::size_t position = 0; position < text.size();) {
        const auto byte = static_cast<unsigned char>(text[position]);
        if (byte < 0x80) {
            characters.push_back(foldedCase(byte));
            ++position;
        } else {
            characters.push_back(foldedCase(nextCharacter(text, position)));
        }
    }
}

std::u32string foldedCharacters(std::string_view text) {
    std::u32string characters;
    foldCharacters(text, characters);
    return characters;
}

// Wildcard match that goes back to the last "*" on a mismatch: linear in the usual case. The
// name is any sequence of folded characters with size() and operator[].
template <typename Name>
bool wildcardMatch(std::u32string_view pattern, const Name& name) {
    constexpr auto none = std::u32string_view::npos;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = none;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star != none) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') {
        ++p;
    }
    return p == pattern.size();
}

// A name of ASCII characters seen folded, one character a byte, as foldCharacters would
// give it, without making a copy.
struct FoldedAscii {
    std::string_view bytes;
    std::size_t size() const { return bytes.size(); }
    char32_t operator[](std::size_t index) const {
        const char c = bytes[index];
        return static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);  // foldedCase's
    }
};

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

FilePattern::FilePattern(std::string_view text) {
    while (!text.empty()) {
        const auto separator = text.find(';');
        const std::string_view part = trimmed(text.substr(0, separator));
        text =
            separator == std::string_view::npos ? std::string_view{} : text.substr(separator + 1);
        if (part.empty()) {
            continue;
        }
        alternatives_.push_back(foldedCharacters(part));
        if (part.size() > 2 && part.ends_with(".*")) {
            alternatives_.push_back(foldedCharacters(part.substr(0, part.size() - 2)));
        }
    }
}

bool FilePattern::matches(std::string_view name) const {
    if (alternatives_.empty()) {
        return false;
    }
    if (isAscii(name)) {
        const FoldedAscii folded{name};
        return std::any_of(
            alternatives_.begin(), alternatives_.end(),
            [&](const std::u32string& alternative) { return wildcardMatch(alternative, folded); });
    }
    // Called for every name of a folder: the buffer keeps its room from name to name.
    thread_local std::u32string characters;
    foldCharacters(name, characters);
    for (const std::u32string& alternative : alternatives_) {
        if (wildcardMatch(alternative, std::u32string_view(characters))) {
            return true;
        }
    }
    return false;
}

}  // namespace bastrel
