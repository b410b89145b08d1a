#include "selection/natural_order.h"

#include "rename/utf8.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <locale.h>
#include <wctype.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace bastrel {

namespace {

constexpr char32_t escapedByteBase = 0xDC00;

bool isDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

#ifdef _WIN32

// Case mapping comes from the invariant locale, never from the user's.
char32_t lowerCase(char32_t character) {
    wchar_t units[2];
    int length = 1;
    if (character >= 0x10000) {
        units[0] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
        length = 2;
    } else {
        units[0] = static_cast<wchar_t>(character);
    }
    wchar_t lower[2];
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, units, length, lower, 2, nullptr,
                      nullptr, 0) != length) {
        return character;
    }
    if (length == 2) {
        return 0x10000 + ((static_cast<char32_t>(lower[0]) - 0xD800) << 10) +
               (static_cast<char32_t>(lower[1]) - 0xDC00);
    }
    return static_cast<char32_t>(lower[0]);
}

#else

// Case mapping comes from the C.UTF-8 locale, never from the process locale.
char32_t lowerCase(char32_t character) {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (locale == locale_t{}) {
        return character;
    }
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(character), locale));
}

#endif

// The place of a folded character in the order: its code point, but for "ё", which
// Russian puts right after "е" although Unicode puts it after "я".
std::uint32_t orderKey(char32_t folded) {
    constexpr char32_t ie = U'е';
    constexpr char32_t io = U'ё';
    return folded == io ? ie * 2 + 1 : folded * 2;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

// Skips the run of digits that starts at position; returns where it ends.
std::size_t digitRunEnd(std::string_view text, std::size_t position) {
    while (position < text.size() && isDigit(text[position])) {
        ++position;
    }
    return position;
}

// The digits of the run without its leading zeros (one zero stays for a run of zeros).
std::string_view significantDigits(std::string_view text, std::size_t begin, std::size_t end) {
    while (end - begin > 1 && text[begin] == '0') {
        ++begin;
    }
    return text.substr(begin, end - begin);
}

// The place of a folded character in the order as a number: orderKey's order without its
// gaps, so that ASCII keeps its own values and most names get one key byte per character.
std::uint32_t characterRank(char32_t folded) {
    constexpr char32_t ie = U'е';
    constexpr char32_t io = U'ё';
    if (folded == io) {
        return ie + 1;
    }
    return folded > ie && folded < io ? folded + 1 : folded;
}

// Writes the value in the byte form of UTF-8, which keeps the order of values and is
// prefix-free; values up to 0x1FFFFF (every rank) fit.
template <typename Sink>
void writeOrderedValue(std::uint32_t value, Sink& key) {
    if (value < 0x80) {
        key.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        key.push_back(static_cast<char>(0xC0 | (value >> 6)));
        key.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        key.push_back(static_cast<char>(0xE0 | (value >> 12)));
        key.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        key.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        key.push_back(static_cast<char>(0xF0 | (value >> 18)));
        key.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        key.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        key.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

// A run of digits becomes '0' (no other character ranks between '0' and '9', so this orders
// it against them as naturalCompare does), the count of its significant digits, then those
// digits: the shorter number first, equal lengths digit by digit. Every other character
// becomes its rank. Stops once the sink is full.
template <typename Sink>
void writeNaturalSortKey(std::string_view name, Sink& key) {
    for (std::size_t position = 0; position < name.size() && !key.full();) {
        const auto byte = static_cast<unsigned char>(name[position]);
        if (isDigit(name[position])) {
            const std::size_t end = digitRunEnd(name, position);
            const std::string_view digits = significantDigits(name, position, end);
            key.push_back('0');
            writeOrderedValue(static_cast<std::uint32_t>(digits.size()), key);
            key.append(digits);
            position = end;
        } else if (byte < 0x80) {
            key.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte));
            ++position;
        } else {
            writeOrderedValue(characterRank(foldedCase(nextCharacter(name, position))), key);
        }
    }
}

// The whole key, at the end of a string.
struct WholeKey {
    std::string& bytes;
    void push_back(char byte) { bytes.push_back(byte); }
    void append(std::string_view more) { bytes.append(more); }
    static bool full() { return false; }
};

// The key's first bytes, the rest left unmade. Written without a check of each byte: once it
// is full nothing more is asked of it, and one step of the key writes at most three bytes
// past its end (a digit run's '0' and count) or four (a character's rank), which the room
// behind it takes.
struct KeyHeadBytes {
    unsigned char bytes[naturalKeyHeadBytes + 4] = {};
    std::size_t size = 0;

    void push_back(char byte) { bytes[size++] = static_cast<unsigned char>(byte); }
    void append(std::string_view more) {
        const std::size_t room = size < naturalKeyHeadBytes ? naturalKeyHeadBytes - size : 0;
        const std::size_t count = std::min(room, more.size());
        std::memcpy(bytes + size, more.data(), count);
        size += count;
    }
    bool full() const { return size >= naturalKeyHeadBytes; }
};

// The first eight bytes from `bytes` as a big-endian number.
std::uint64_t bigEndian64(const unsigned char* bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

}  // namespace

char32_t nextCharacter(std::string_view name, std::size_t& position) {
    const Utf8Sequence sequence = utf8SequenceAt(name, position);
    if (sequence.length == 0) {
        return escapedByteBase + static_cast<unsigned char>(name[position++]);
    }
    position += sequence.length;
    return sequence.codePoint;
}

char32_t foldedCase(char32_t character) {
    if (character < 0x80) {
        return character >= 'A' && character <= 'Z' ? character + ('a' - 'A') : character;
    }
    if (character >= 0xD800 && character <= 0xDFFF) {
        return character;
    }
    return lowerCase(character);
}

int naturalCompare(std::string_view left, std::string_view right) {
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < left.size() && r < right.size()) {
        if (isDigit(left[l]) && isDigit(right[r])) {
            const std::size_t leftEnd = digitRunEnd(left, l);
            const std::size_t rightEnd = digitRunEnd(right, r);
            const std::string_view leftNumber = significantDigits(left, l, leftEnd);
            const std::string_view rightNumber = significantDigits(right, r, rightEnd);
            if (leftNumber.size() != rightNumber.size()) {
                return leftNumber.size() < rightNumber.size() ? -1 : 1;
            }
            if (const int order = leftNumber.compare(rightNumber); order != 0) {
                return sign(order);
            }
            l = leftEnd;
            r = rightEnd;
            continue;
        }
        const auto leftByte = static_cast<unsigned char>(left[l]);
        const auto rightByte = static_cast<unsigned char>(right[r]);
        if (leftByte < 0x80 && rightByte < 0x80) {
            // Two ASCII characters: the same order as below, without decoding.
            const char32_t leftFolded = foldedCase(leftByte);
            const char32_t rightFolded = foldedCase(rightByte);
            if (leftFolded != rightFolded) {
                return leftFolded < rightFolded ? -1 : 1;
            }
            ++l;
            ++r;
            continue;
        }
        // A digit against any other character: every digit lies between '0' and '9', and
        // no other character has its key in that range, so the order stays consistent.
        const std::uint32_t leftKey = orderKey(foldedCase(nextCharacter(left, l)));
        const std::uint32_t rightKey = orderKey(foldedCase(nextCharacter(right, r)));
        if (leftKey != rightKey) {
            return leftKey < rightKey ? -1 : 1;
        }
    }
    if (l < left.size()) {
        return 1;
    }
    if (r < right.size()) {
        return -1;
    }
    return sign(left.compare(right));
}

void appendNaturalSortKey(std::string_view name, std::string& key) {
    WholeKey whole{key};
    writeNaturalSortKey(name, whole);
}

NaturalKeyHead naturalKeyHead(std::string_view name) {
    KeyHeadBytes head;
    writeNaturalSortKey(name, head);
    head.size = std::min(head.size, naturalKeyHeadBytes);
    std::memset(head.bytes + head.size, 0, sizeof head.bytes - head.size);
    static_assert(naturalKeyHeadBytes == 12);
    return {bigEndian64(head.bytes), static_cast<std::uint32_t>(bigEndian64(head.bytes + 4))};
}

}  // namespace bastrel
