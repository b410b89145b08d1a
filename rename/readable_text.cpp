#include "rename/readable_text.h"

#include "rename/utf8.h"

#include <cstdint>
#include <vector>

namespace bastrel {

std::string readableText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8SequenceAt(bytes, at).length;
        if (length == 0) {
            text += "\uFFFD";
            ++at;
        } else {
            text.append(bytes.substr(at, length));
            at += length;
        }
    }
    return text;
}

std::string shortenedInTheMiddle(std::string_view text, std::size_t most) {
    // Where each code point starts; the text is valid UTF-8.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<std::uint8_t>(text[at]) & 0xC0) != 0x80) {
            starts.push_back(at);
        }
    }
    if (starts.size() <= most) {
        return std::string(text);
    }
    const std::size_t kept = most > 0 ? most - 1 : 0;  // the ellipsis is one of them
    const std::size_t head = (kept + 1) / 2;
    const std::size_t tail = kept - head;
    const std::size_t tailStart = tail == 0 ? text.size() : starts[starts.size() - tail];
    return std::string(text.substr(0, starts[head])) + "…" + std::string(text.substr(tailStart));
}

}  // namespace bastrel
