#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "attributes.h"

namespace bastrel {

// Samba's user.DOSATTRIB value, where native Linux file systems keep hidden, system and
// archive: the text "0x<hex>", or a binary record that starts with that text and a NUL.
inline constexpr const char* dosAttribName = "user.DOSATTRIB";

// The bits kept there: on native file systems read-only is the mode.
inline constexpr AttributeWord dosAttribBits =
    attribute::hidden | attribute::system | attribute::archive;

struct DosAttrib {
    enum class Kind { absent, text, record, unsupported, failed };
    Kind kind = Kind::absent;
    AttributeWord bits = 0;  // of the hex text, text and record alike
    std::string value;       // the raw bytes, for text only
    int error = 0;           // for failed
};

bool isUnsupported(int error);

// What a value read says; a value is a binary record when bytes follow the NUL after its
// hex text.
DosAttrib interpretDosAttrib(std::string_view value);

// Reads the value through read(buffer, size), which answers as getxattr() does; a long
// binary record is asked for its size first (it may grow in between).
template <typename Read>
DosAttrib readDosAttrib(Read&& read) {
    char buffer[256];
    ssize_t size = read(buffer, sizeof buffer);
    if (size >= 0) {
        return interpretDosAttrib({buffer, static_cast<std::size_t>(size)});
    }
    std::vector<char> large;
    while (size < 0 && errno == ERANGE) {
        const ssize_t needed = read(nullptr, 0);
        if (needed < 0) {
            break;
        }
        large.resize(static_cast<std::size_t>(needed) + 1);
        size = read(large.data(), large.size());
        if (size >= 0) {
            return interpretDosAttrib({large.data(), static_cast<std::size_t>(size)});
        }
    }
    DosAttrib result;
    if (errno == ENODATA) {
        result.kind = DosAttrib::Kind::absent;
    } else if (isUnsupported(errno)) {
        result.kind = DosAttrib::Kind::unsupported;
    } else {
        result.kind = DosAttrib::Kind::failed;
        result.error = errno;
    }
    return result;
}

// What writing a word does to the value: nothing, write a text, or remove it. A record
// stays intact and a value that could not be read stays as it is.
struct DosAttribChange {
    enum class Kind { none, write, remove };
    Kind kind = Kind::none;
    std::string text;
};

DosAttribChange planDosAttribChange(const DosAttrib& stored, AttributeWord word);

// The value as it is once the change has been written.
void applyToStored(const DosAttribChange& change, DosAttrib& stored);

}  // namespace bastrel
