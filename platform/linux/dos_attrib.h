#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rename/attributes.h"

namespace bastrel {

// Samba's user.DOSATTRIB value, where native Linux file systems keep hidden, system and
// archive: the text "0x<hex>", or Samba's binary record, which starts with such a text (empty
// in the later versions) and a NUL.
//
// The record, little-endian: the hex text and its NUL, zero bytes up to an even offset, the
// record's version (16 bits), the version again (16 bits), zero bytes up to a multiple of 4,
// then the block of that version. The blocks of versions 3, 4 and 5 (what Samba has written
// since 3.5) begin with a 32-bit word of flags that tell which fields hold a value (1: the
// attributes) and the 32-bit attribute word, followed by sizes and time stamps: 44, 24 and
// 16 bytes in all. Samba writes the hex text in version 3 records only.
inline constexpr const char* dosAttribName = "user.DOSATTRIB";

// The bits kept there: on native file systems read-only is the mode.
inline constexpr AttributeWord dosAttribBits =
    attribute::hidden | attribute::system | attribute::archive;

struct DosAttrib {
    enum class Kind { absent, text, record, unsupported, failed };
    Kind kind = Kind::absent;
    // Of the hex text; of a record's block where its version is a known one.
    AttributeWord bits = 0;
    std::string value;         // the raw bytes of a text or a record
    bool knownRecord = false;  // a record of a version whose block the program can change
    int error = 0;             // for failed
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

// What writing a word does to the value: nothing, write a new value, or remove it. A record
// of a known version gets the word in its block and in a hex text that it has, keeping all
// else; a record of another version and a value that could not be read stay as they are.
struct DosAttribChange {
    enum class Kind { none, write, remove };
    Kind kind = Kind::none;
    std::string text;  // the new value
};

DosAttribChange planDosAttribChange(const DosAttrib& stored, AttributeWord word);

// Whether the word asks for stored bits that the value cannot be given: a record of a
// version that the program does not know, which does not already bear them.
bool dosAttribCannotTake(const DosAttrib& stored, AttributeWord word);

// The value as it is once the change has been written.
void applyToStored(const DosAttribChange& change, DosAttrib& stored);

}  // namespace bastrel
