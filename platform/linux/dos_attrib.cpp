#include "platform/linux/dos_attrib.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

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

std::uint32_t littleEndianAt(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= std::uint32_t{static_cast<unsigned char>(bytes[offset + i])} << (8 * i);
    }
    return value;
}

void appendLittleEndian(std::string& bytes, std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

void padTo(std::string& bytes, std::size_t multiple) {
    while (bytes.size() % multiple != 0) {
        bytes += '\0';
    }
}

// The record's flag that its attribute word holds a value.
constexpr std::uint32_t attributesValid = 0x1;

std::size_t blockSizeOf(std::uint32_t version) {
    switch (version) {
        case 3:
            return 44;
        case 4:
            return 24;
        case 5:
            return 16;
        default:
            return 0;
    }
}

// Where the parts of a record of a known version are (see dos_attrib.h).
struct RecordLayout {
    std::size_t hexLength;
    std::uint32_t version;
    std::size_t block;  // offset of the version's block: its flags, then its attribute word
};

std::optional<RecordLayout> knownRecordLayout(std::string_view value) {
    const std::size_t nul = value.find('\0');
    if (nul == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t versionAt = (nul + 2) & ~std::size_t{1};
    if (versionAt + 4 > value.size()) {
        return std::nullopt;
    }
    const std::uint32_t version = littleEndianAt(value, versionAt, 2);
    const std::size_t block = (versionAt + 4 + 3) & ~std::size_t{3};
    const std::size_t blockSize = blockSizeOf(version);
    if (blockSize == 0 || littleEndianAt(value, versionAt + 2, 2) != version ||
        block + blockSize > value.size()) {
        return std::nullopt;
    }
    return RecordLayout{nul, version, block};
}

// The record with the attribute word `bits` in its block, marked as holding a value, and
// in its hex text where the version has one or the text was not empty; the block's other
// fields and whatever follows the block stay as they were.
std::string recordWith(std::string_view record, const RecordLayout& layout, AttributeWord bits) {
    const bool withHex = layout.version == 3 || layout.hexLength > 0;
    std::string result = withHex ? dosAttribText(bits) : std::string();
    result += '\0';
    padTo(result, 2);
    appendLittleEndian(result, layout.version, 2);
    appendLittleEndian(result, layout.version, 2);
    padTo(result, 4);
    const std::uint32_t flags = littleEndianAt(record, layout.block, 4) | attributesValid;
    appendLittleEndian(result, flags, 4);
    appendLittleEndian(result, bits, 4);
    result.append(record.substr(layout.block + 8));
    return result;
}

}  // namespace

bool isUnsupported(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP;
}

DosAttrib interpretDosAttrib(std::string_view value) {
    DosAttrib result;
    result.value = value;
    const std::size_t nul = value.find('\0');
    result.bits = parseHex(value.substr(0, nul));
    if (nul == std::string_view::npos || nul + 1 >= value.size()) {
        result.kind = DosAttrib::Kind::text;
        return result;
    }
    result.kind = DosAttrib::Kind::record;
    if (const std::optional<RecordLayout> layout = knownRecordLayout(value)) {
        result.knownRecord = true;
        const bool valid = (littleEndianAt(value, layout->block, 4) & attributesValid) != 0;
        result.bits = valid ? littleEndianAt(value, layout->block + 4, 4) : 0;
    }
    return result;
}

DosAttribChange planDosAttribChange(const DosAttrib& stored, AttributeWord word) {
    DosAttribChange change;
    if (stored.kind == DosAttrib::Kind::record) {
        const std::optional<RecordLayout> layout = knownRecordLayout(stored.value);
        if (!layout) {
            return change;
        }
        // Samba keeps read-only in its record too.
        const AttributeWord bits = (stored.bits & ~attribute::known) | knownAttributes(word);
        change.text = recordWith(stored.value, *layout, bits);
        if (change.text != stored.value) {
            change.kind = DosAttribChange::Kind::write;
        }
        return change;
    }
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

bool dosAttribCannotTake(const DosAttrib& stored, AttributeWord word) {
    return stored.kind == DosAttrib::Kind::record && !stored.knownRecord &&
           (word & dosAttribBits) != (stored.bits & dosAttribBits);
}

void applyToStored(const DosAttribChange& change, DosAttrib& stored) {
    if (change.kind == DosAttribChange::Kind::write) {
        stored = interpretDosAttrib(change.text);
    } else if (change.kind == DosAttribChange::Kind::remove) {
        stored = DosAttrib{};
    }
}

}  // namespace bastrel
