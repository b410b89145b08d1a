#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bastrel {

// The wildcard pattern of the file list. "*" stands for any run of characters, "?" for
// exactly one character; several patterns are separated by ";" and a name matches when it
// matches any of them. Blanks around each part are dropped, and an empty pattern matches
// nothing. Letters match without regard to case. As on Windows, a part that ends in ".*"
// also matches the names without that extension, so "*.*" matches every name.
class FilePattern {
public:
    // The text is UTF-8.
    explicit FilePattern(std::string_view text);

    // Whether the native name (its exact bytes) matches.
    bool matches(std::string_view name) const;

private:
    std::vector<std::u32string> alternatives_;  // each with its case folded
};

}  // namespace bastrel
