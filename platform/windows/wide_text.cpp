#include "platform/windows/wide_text.h"

#include <cstdint>

namespace bastrel {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUtf16(std::wstring& wide, char32_t codePoint) {
    if (codePoint < 0x10000) {
        wide += static_cast<wchar_t>(codePoint);
        return;
    }
    codePoint -= 0x10000;
    wide += static_cast<wchar_t>(0xD800 + (codePoint >> 10));
    wide += static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
}

void appendWtf8(std::string& text, char32_t codePoint) {
    const auto byte = [&](char32_t value) { text += static_cast<char>(value); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

// The code point that starts at `at` and its length in bytes; surrogates are taken as code
// points of their own. Length 0 where no sequence starts.
struct Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

Sequence sequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return {};
    }
    if (at + length > text.size()) {
        return {};
    }
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return {};
        }
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    if (codePoint < lowest || codePoint > 0x10FFFF) {
        return {};
    }
    return {codePoint, length};
}

}  // namespace

std::wstring wideFromUtf8(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Sequence sequence = sequenceAt(text, at);
        if (sequence.length == 0) {
            wide += static_cast<wchar_t>(replacement);
            ++at;
            continue;
        }
        // Two surrogates written one after the other would read back as one pair, which is
        // not what was written: UTF-16 writes a pair as one four-byte sequence.
        if (isHighSurrogate(sequence.codePoint) && at + 3 < text.size()) {
            const Sequence next = sequenceAt(text, at + 3);
            if (next.length == 3 && isLowSurrogate(next.codePoint)) {
                wide += static_cast<wchar_t>(replacement);
                wide += static_cast<wchar_t>(replacement);
                at += 6;
                continue;
            }
        }
        appendUtf16(wide, sequence.codePoint);
        at += sequence.length;
    }
    return wide;
}

std::string utf8FromWide(std::wstring_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char32_t unit = static_cast<char16_t>(text[at]);
        if (isHighSurrogate(unit) && at + 1 < text.size() &&
            isLowSurrogate(static_cast<char16_t>(text[at + 1]))) {
            const char32_t low = static_cast<char16_t>(text[at + 1]);
            appendWtf8(narrow, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            ++at;
        } else {
            appendWtf8(narrow, unit);
        }
    }
    return narrow;
}

}  // namespace bastrel
