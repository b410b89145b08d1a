#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bastrel::fuzz {

inline std::string_view inputText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at every "/", the one byte that no native file name holds: a corpus file
// such as "img2/IMG10" gives two names.
inline std::vector<std::string_view> slashSeparatedFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto slash = text.find('/');
        fields.push_back(text.substr(0, slash));
        if (slash == std::string_view::npos) {
            return fields;
        }
        text.remove_prefix(slash + 1);
    }
}

}  // namespace bastrel::fuzz
