#pragma once

#include <array>
#include <cstdint>

#include "rename/attributes.h"

namespace bastrel {

// Where a Linux file system keeps the Windows attributes of a file.
enum class Store {
    native,  // the mode for read-only, user.DOSATTRIB for the others
    fat,     // FAT and exFAT: the attribute byte, through ioctls on a descriptor
    ntfs,    // ntfs3 and FUSE (ntfs-3g): system.ntfs_attrib_be
};

inline constexpr const char* ntfsAttribName = "system.ntfs_attrib_be";

// Bits that FAT_IOCTL_SET_ATTRIBUTES would write to disk too: never set them.
inline constexpr std::uint32_t fatUnsafeBits = 0x40 | 0x80;

// The store of a file system by the type that statfs() gives.
constexpr Store storeOfType(long type) {
    constexpr long fatMagic = 0x4d44;  // MSDOS_SUPER_MAGIC
    constexpr long exfatMagic = 0x2011BAB0;
    constexpr long ntfsMagic = 0x5346544e;
    constexpr long fuseMagic = 0x65735546;
    switch (type) {
        case fatMagic:
        case exfatMagic:
            return Store::fat;
        case ntfsMagic:
        case fuseMagic:
            return Store::ntfs;
        default:
            return Store::native;
    }
}

inline std::uint32_t fromBigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

inline std::array<unsigned char, 4> toBigEndian(std::uint32_t bits) {
    return {static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
            static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
}

}  // namespace bastrel
