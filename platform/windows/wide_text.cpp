#include "platform/windows/wide_text.h"

#include <cstdint>

#include "rename/utf8.h"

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

}  // namespace

std::wstring wideFromUtf8(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Sequence sequence = wtf8SequenceAt(text, at);
        if (sequence.length == 0) {
            wide += static_cast<wchar_t>(replacement);
            ++at;
            continue;
        }
        // Two surrogates written one after the other would read back as one pair, which is
        // not what was written: UTF-16 writes a pair as one four-byte sequence.
        if (isHighSurrogate(sequence.codePoint) && at + 3 < text.size()) {
            const Utf8Sequence next = wtf8SequenceAt(text, at + 3);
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
