#include "dos_attrib.h"

#include <array>
#include <charconv>

namespace bastrel {

namespace {

// "0x" + lowercase hex, no NUL: the text form that Samba and Wine read.
std::string dosAttribText(AttributeWord bits) {
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), bits, 16).ptr;
    return "0x" + std::string(digits.data(), end);
}

AttributeWord parseHex(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    AttributeWord bits = 0;
    std::from_chars(text.data(), text.data() + text.size(), bits, 16);
    return bits;
}

}  // namespace

bool isUnsupported(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP;
}

DosAttrib interpretDosAttrib(std::string_view value) {
    DosAttrib result;
    const std::size_t nul = value.find('\0');
    result.bits = parseHex(value.substr(0, nul));
    if (nul != std::string_view::npos && nul + 1 < value.size()) {
        result.kind = DosAttrib::Kind::record;
    } else {
        result.kind = DosAttrib::Kind::text;
        result.value = value;
    }
    return result;
}

DosAttribChange planDosAttribChange(const DosAttrib& stored, AttributeWord word) {
    DosAttribChange change;
    if (stored.kind != DosAttrib::Kind::absent && stored.kind != DosAttrib::Kind::text) {
        return change;
    }
    const AttributeWord bits = (stored.bits & ~attribute::known) | (word & dosAttribBits);
    if (bits == 0) {
        if (stored.kind == DosAttrib::Kind::text) {
            change.kind = DosAttribChange::Kind::remove;
        }
        return change;
    }
    change.text = dosAttribText(bits);
    if (stored.kind == DosAttrib::Kind::absent || stored.value != change.text) {
        change.kind = DosAttribChange::Kind::write;
    }
    return change;
}

void applyToStored(const DosAttribChange& change, DosAttrib& stored) {
    if (change.kind == DosAttribChange::Kind::write) {
        stored = interpretDosAttrib(change.text);
    } else if (change.kind == DosAttribChange::Kind::remove) {
        stored = DosAttrib{};
    }
}

}  // namespace bastrel
