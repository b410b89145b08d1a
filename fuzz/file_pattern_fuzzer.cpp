// A pattern and a name from the input, "pattern/name", against the rules of the file
// list's wildcard pattern.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/property.h"
#include "selection/file_pattern.h"

namespace {

using namespace bastrel::fuzz;
using bastrel::FilePattern;

std::string withAsciiCaseSwapped(std::string_view text) {
    std::string swapped(text);
    for (char& c : swapped) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return swapped;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A name that, taken as a pattern, has no wildcard, no separator and no blank to drop.
bool standsForItself(std::string_view name) {
    return !name.empty() && name.find_first_of("*?;") == std::string_view::npos &&
           !isBlank(name.front()) && !isBlank(name.back());
}

// The pattern's parts between ";" matched one by one.
bool anyPartMatches(std::string_view pattern, std::string_view name) {
    for (;;) {
        const auto separator = pattern.find(';');
        if (FilePattern(pattern.substr(0, separator)).matches(name)) {
            return true;
        }
        if (separator == std::string_view::npos) {
            return false;
        }
        pattern.remove_prefix(separator + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = inputText(data, size);
    const auto slash = text.find('/');
    const std::string_view pattern = text.substr(0, slash);
    const std::string_view name =
        slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);

    const bool matched = FilePattern(pattern).matches(name);
    require(FilePattern(withAsciiCaseSwapped(pattern)).matches(name) == matched,
            "the case of ASCII letters in the pattern does not matter");
    require(FilePattern(pattern).matches(withAsciiCaseSwapped(name)) == matched,
            "the case of ASCII letters in the name does not matter");
    require(anyPartMatches(pattern, name) == matched,
            "a name matches a list of patterns when it matches one of them");

    require(FilePattern("*").matches(name), "\"*\" matches every name");
    require(FilePattern("*").matches(pattern), "\"*\" matches every name");
    if (standsForItself(name)) {
        require(FilePattern(name).matches(name), "a name without wildcards matches itself");
        require(FilePattern(withAsciiCaseSwapped(name)).matches(name),
                "a name matches itself in any ASCII case");
    }
    return 0;
}
