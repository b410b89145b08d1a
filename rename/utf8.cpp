#include "rename/utf8.h"

#include <cstdint>

namespace bastrel {

namespace {

Utf8Sequence sequenceAt(std::string_view text, std::size_t position, bool surrogatesAccepted) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(position);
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
    if (position + length > text.size()) {
        return {};
    }
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(position + i) & 0xC0) != 0x80) {
            return {};
        }
        codePoint = (codePoint << 6) | (byte(position + i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < lowest || codePoint > 0x10FFFF || (surrogate && !surrogatesAccepted)) {
        return {};
    }
    return {codePoint, length};
}

}  // namespace

Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t position) {
    return sequenceAt(text, position, false);
}

Utf8Sequence wtf8SequenceAt(std::string_view text, std::size_t position) {
    return sequenceAt(text, position, true);
}

}  // namespace bastrel
