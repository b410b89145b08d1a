#include "linux_file_system.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace bastrel {

int LinuxSystemCalls::renameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
int LinuxSystemCalls::link(const char* from, const char* to) {
    return ::link(from, to);
}
int LinuxSystemCalls::unlink(const char* path) {
    return ::unlink(path);
}
int LinuxSystemCalls::stat(const char* path, struct ::stat* result) {
    return ::stat(path, result);
}
int LinuxSystemCalls::statfs(const char* path, struct ::statfs* result) {
    return ::statfs(path, result);
}
int LinuxSystemCalls::chmod(const char* path, mode_t mode) {
    return ::chmod(path, mode);
}
ssize_t LinuxSystemCalls::getxattr(const char* path, const char* name, void* value,
                                   std::size_t size) {
    return ::getxattr(path, name, value, size);
}
int LinuxSystemCalls::setxattr(const char* path, const char* name, const void* value,
                               std::size_t size) {
    return ::setxattr(path, name, value, size, 0);
}
int LinuxSystemCalls::removexattr(const char* path, const char* name) {
    return ::removexattr(path, name);
}
int LinuxSystemCalls::open(const char* path, int flags) {
    return ::open(path, flags);
}
int LinuxSystemCalls::close(int fd) {
    return ::close(fd);
}
int LinuxSystemCalls::ioctl(int fd, unsigned long request, void* argument) {
    return ::ioctl(fd, request, argument);
}

namespace {

constexpr long fatMagic = 0x4d44;  // MSDOS_SUPER_MAGIC
constexpr long exfatMagic = 0x2011BAB0;
constexpr long ntfsMagic = 0x5346544e;
constexpr long fuseMagic = 0x65735546;

// The bits written to user.DOSATTRIB: on native file systems read-only is the mode.
constexpr AttributeWord dosAttribBits = attribute::hidden | attribute::system | attribute::archive;
constexpr AttributeWord fatUnsafeBits = 0x40 | 0x80;

constexpr const char* dosAttribName = "user.DOSATTRIB";
constexpr const char* ntfsAttribName = "system.ntfs_attrib_be";

constexpr mode_t allWrite = S_IWUSR | S_IWGRP | S_IWOTH;

std::error_code errnoCode(int error) {
    return {error, std::generic_category()};
}

bool isUnsupported(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// ---- Moving ----

// One move that never replaces: renameat2, or link + unlink where the file system does
// not know the no-replace flag. Gives 0 or the errno.
int moveOnce(LinuxSystemCalls& calls, const char* from, const char* to) {
    if (calls.renameNoReplace(from, to) == 0) {
        return 0;
    }
    if (errno != EINVAL) {
        return errno;
    }
    if (calls.link(from, to) != 0) {
        return errno;
    }
    if (calls.unlink(from) != 0) {
        const int error = errno;
        calls.unlink(to);
        return error;
    }
    return 0;
}

// Both names are one directory entry: what a case-insensitive file system shows for two
// spellings of one name. A file with several hard links is excluded, as two of its names
// share the inode without being one entry.
bool isSameEntry(LinuxSystemCalls& calls, const char* first, const char* second) {
    struct ::stat a {};
    struct ::stat b {};
    if (calls.stat(first, &a) != 0 || calls.stat(second, &b) != 0) {
        return false;
    }
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_nlink == 1 && b.st_nlink == 1;
}

// Changes only the spelling of a name, through a temporary name in the same folder.
int moveThroughTemporaryName(LinuxSystemCalls& calls, const std::filesystem::path& from,
                             const std::filesystem::path& to) {
    constexpr int attempts = 100;
    const std::string pid = std::to_string(::getpid());
    for (int n = 0; n < attempts; ++n) {
        const std::filesystem::path temporary =
            to.parent_path() / (".bastrel-" + pid + "-" + std::to_string(n) + ".tmp");
        const int toTemporary = moveOnce(calls, from.c_str(), temporary.c_str());
        if (toTemporary == EEXIST) {
            continue;
        }
        if (toTemporary != 0) {
            return toTemporary;
        }
        const int toNew = moveOnce(calls, temporary.c_str(), to.c_str());
        if (toNew != 0) {
            moveOnce(calls, temporary.c_str(), from.c_str());
        }
        return toNew;
    }
    return EEXIST;
}

// ---- Samba's DOS attribute value ----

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

struct DosAttrib {
    enum class Kind { absent, text, record, unsupported, failed };
    Kind kind = Kind::absent;
    AttributeWord bits = 0;  // of the hex text, text and record alike
    std::string value;       // the raw bytes, for text only
    int error = 0;           // for failed
};

// A value is Samba's binary record when bytes follow the NUL after its hex text.
DosAttrib interpretDosAttrib(std::string_view value, bool keepText) {
    DosAttrib result;
    const std::size_t nul = value.find('\0');
    result.bits = parseHex(value.substr(0, nul));
    if (nul != std::string_view::npos && nul + 1 < value.size()) {
        result.kind = DosAttrib::Kind::record;
    } else {
        result.kind = DosAttrib::Kind::text;
        if (keepText) {
            result.value = value;
        }
    }
    return result;
}

DosAttrib readDosAttrib(LinuxSystemCalls& calls, const char* path, bool keepText) {
    std::array<char, 256> buffer{};
    ssize_t size = calls.getxattr(path, dosAttribName, buffer.data(), buffer.size());
    if (size >= 0) {
        return interpretDosAttrib({buffer.data(), static_cast<std::size_t>(size)}, keepText);
    }
    // A long binary record: ask for its size, then read it (it may grow in between).
    std::vector<char> large;
    while (size < 0 && errno == ERANGE) {
        const ssize_t needed = calls.getxattr(path, dosAttribName, nullptr, 0);
        if (needed < 0) {
            break;
        }
        large.resize(static_cast<std::size_t>(needed) + 1);
        size = calls.getxattr(path, dosAttribName, large.data(), large.size());
        if (size >= 0) {
            return interpretDosAttrib({large.data(), static_cast<std::size_t>(size)}, keepText);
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

// ---- Native Linux file systems: mode bits and user.DOSATTRIB ----

bool hasWriteBit(mode_t mode) {
    return (mode & allWrite) != 0;
}

std::optional<AttributeWord> readNativeAttributes(LinuxSystemCalls& calls, const char* path) {
    struct ::stat status {};
    if (calls.stat(path, &status) != 0) {
        return std::nullopt;
    }
    const DosAttrib stored = readDosAttrib(calls, path, false);
    AttributeWord word = stored.bits & dosAttribBits;
    if (!hasWriteBit(status.st_mode)) {
        word |= attribute::readOnly;
    }
    return reportedAttributes(word);
}

// What writing the word does to user.DOSATTRIB: nothing, write a text, or remove it.
struct DosAttribChange {
    enum class Kind { none, write, remove };
    Kind kind = Kind::none;
    std::string text;
};

DosAttribChange planDosAttribChange(const DosAttrib& stored, AttributeWord word) {
    DosAttribChange change;
    if (stored.kind != DosAttrib::Kind::absent && stored.kind != DosAttrib::Kind::text) {
        return change;  // a record stays intact; an unreadable value stays as it is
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

// Gives 0 or the errno; unsupported user attributes count as success.
int applyDosAttribChange(LinuxSystemCalls& calls, const char* path, const DosAttribChange& change) {
    int result = 0;
    if (change.kind == DosAttribChange::Kind::write) {
        result = calls.setxattr(path, dosAttribName, change.text.data(), change.text.size());
    } else if (change.kind == DosAttribChange::Kind::remove) {
        result = calls.removexattr(path, dosAttribName);
        if (result != 0 && errno == ENODATA) {
            result = 0;
        }
    }
    if (result == 0 || isUnsupported(errno)) {
        return 0;
    }
    return errno;
}

// Clearing read-only: the owner may write again, group and others where they may read,
// as far as the umask lets them.
mode_t writableMode(mode_t mode, mode_t umask) {
    const mode_t groupOtherWrite = ((mode & (S_IRGRP | S_IROTH)) >> 1) & ~umask;
    return mode | S_IWUSR | groupOtherWrite;
}

std::error_code setNativeAttributes(LinuxSystemCalls& calls, const char* path, AttributeWord word,
                                    mode_t umask) {
    struct ::stat status {};
    if (calls.stat(path, &status) != 0) {
        return errnoCode(errno);
    }
    const mode_t mode = status.st_mode & 07777;
    const DosAttrib stored = readDosAttrib(calls, path, true);
    const DosAttribChange change = planDosAttribChange(stored, word);
    const bool wantReadOnly = (word & attribute::readOnly) != 0;
    int attribError = 0;

    if (!wantReadOnly) {
        if (!hasWriteBit(mode) && calls.chmod(path, writableMode(mode, umask)) != 0) {
            return errnoCode(errno);
        }
        attribError = applyDosAttribChange(calls, path, change);
    } else if (hasWriteBit(mode)) {
        // User attributes need a writable file: write them before taking write away.
        attribError = applyDosAttribChange(calls, path, change);
        if (calls.chmod(path, mode & ~allWrite) != 0) {
            return errnoCode(errno);
        }
    } else if (change.kind != DosAttribChange::Kind::none) {
        if (calls.chmod(path, mode | S_IWUSR) != 0) {
            return errnoCode(errno);
        }
        attribError = applyDosAttribChange(calls, path, change);
        if (calls.chmod(path, mode) != 0) {
            return errnoCode(errno);
        }
    }
    if (stored.kind == DosAttrib::Kind::failed) {
        return errnoCode(stored.error);
    }
    return attribError == 0 ? std::error_code{} : errnoCode(attribError);
}

// ---- FAT and exFAT: the attribute byte through ioctls ----

// The attribute byte of a FAT file, or the errno (ENOTTY: the driver has no such ioctl).
struct FatAttributes {
    int error = 0;
    std::uint32_t bits = 0;
};

class FatDescriptor {
public:
    FatDescriptor(LinuxSystemCalls& calls, const char* path)
        : calls_(calls), fd_(calls.open(path, O_RDONLY | O_CLOEXEC)), error_(fd_ < 0 ? errno : 0) {}
    ~FatDescriptor() {
        if (fd_ >= 0) {
            calls_.close(fd_);
        }
    }
    FatDescriptor(const FatDescriptor&) = delete;
    FatDescriptor& operator=(const FatDescriptor&) = delete;

    FatAttributes get() {
        FatAttributes result{error_, 0};
        if (error_ == 0 && calls_.ioctl(fd_, FAT_IOCTL_GET_ATTRIBUTES, &result.bits) != 0) {
            result.error = errno;
        }
        return result;
    }
    int set(std::uint32_t bits) {
        return calls_.ioctl(fd_, FAT_IOCTL_SET_ATTRIBUTES, &bits) == 0 ? 0 : errno;
    }

private:
    LinuxSystemCalls& calls_;
    int fd_;
    int error_;
};

// ---- NTFS: system.ntfs_attrib_be ----

std::optional<std::uint32_t> readNtfsAttributes(LinuxSystemCalls& calls, const char* path,
                                                int& error) {
    std::array<unsigned char, 8> buffer{};
    const ssize_t size = calls.getxattr(path, ntfsAttribName, buffer.data(), buffer.size());
    if (size != 4) {
        error = size < 0 ? errno : EINVAL;
        return std::nullopt;
    }
    return (std::uint32_t{buffer[0]} << 24) | (std::uint32_t{buffer[1]} << 16) |
           (std::uint32_t{buffer[2]} << 8) | std::uint32_t{buffer[3]};
}

int writeNtfsAttributes(LinuxSystemCalls& calls, const char* path, std::uint32_t bits) {
    const std::array<unsigned char, 4> buffer{
        static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
        static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
    return calls.setxattr(path, ntfsAttribName, buffer.data(), buffer.size()) == 0 ? 0 : errno;
}

// The NTFS value is missing here: a FUSE file system that is not NTFS, or no such value.
bool isNtfsValueMissing(int error) {
    return error == ENODATA || isUnsupported(error);
}

enum class Store { native, fat, ntfs, fuse };

Store storeOf(LinuxSystemCalls& calls, const char* path) {
    struct ::statfs info {};
    if (calls.statfs(path, &info) != 0) {
        return Store::native;
    }
    switch (static_cast<long>(info.f_type)) {
        case fatMagic:
        case exfatMagic:
            return Store::fat;
        case ntfsMagic:
            return Store::ntfs;
        case fuseMagic:
            return Store::fuse;
        default:
            return Store::native;
    }
}

mode_t currentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

LinuxSystemCalls& realSystemCalls() {
    static LinuxSystemCalls calls;
    return calls;
}

// The hidden bit of the files of one folder, from the store its file system keeps.
class LinuxHiddenCheck : public HiddenAttributeCheck {
public:
    LinuxHiddenCheck(LinuxSystemCalls& calls, const std::filesystem::path& folder)
        : calls_(calls),
          prefix_(folder.native().ends_with('/') ? folder.native() : folder.native() + '/'),
          store_(storeOf(calls, folder.c_str())) {}

    bool isHidden(const std::string& name) const override {
        const std::string path = prefix_ + name;
        switch (store_) {
            case Store::fat: {
                FatDescriptor descriptor(calls_, path.c_str());
                const FatAttributes current = descriptor.get();
                return current.error == 0 && (current.bits & attribute::hidden) != 0;
            }
            case Store::ntfs:
            case Store::fuse: {
                int error = 0;
                if (const auto current = readNtfsAttributes(calls_, path.c_str(), error)) {
                    return (*current & attribute::hidden) != 0;
                }
                break;
            }
            case Store::native:
                break;
        }
        return (readDosAttrib(calls_, path.c_str(), false).bits & attribute::hidden) != 0;
    }

    bool concurrent() const override { return &calls_ == &realSystemCalls(); }

private:
    LinuxSystemCalls& calls_;
    std::string prefix_;
    Store store_;
};

}  // namespace

LinuxFileSystem::LinuxFileSystem() : LinuxFileSystem(realSystemCalls()) {}

std::unique_ptr<HiddenAttributeCheck> LinuxFileSystem::hiddenCheckFor(
    const std::filesystem::path& folder) {
    return std::make_unique<LinuxHiddenCheck>(calls_, folder);
}

LinuxFileSystem::LinuxFileSystem(LinuxSystemCalls& calls) : calls_(calls), umask_(currentUmask()) {}

std::error_code LinuxFileSystem::moveNoReplace(const std::filesystem::path& from,
                                               const std::filesystem::path& to) {
    if (from.native() == to.native()) {
        return {};
    }
    int error = moveOnce(calls_, from.c_str(), to.c_str());
    if (error == EEXIST && isSameEntry(calls_, from.c_str(), to.c_str())) {
        error = moveThroughTemporaryName(calls_, from, to);
    }
    return error == 0 ? std::error_code{} : errnoCode(error);
}

std::error_code LinuxFileSystem::setAttributes(const std::filesystem::path& file,
                                               AttributeWord word) {
    const char* path = file.c_str();
    switch (storeOf(calls_, path)) {
        case Store::fat: {
            FatDescriptor descriptor(calls_, path);
            const FatAttributes current = descriptor.get();
            if (current.error == ENOTTY) {
                break;  // exFAT of older kernels: the mode bits still carry read-only
            }
            if (current.error != 0) {
                return errnoCode(current.error);
            }
            const std::uint32_t bits =
                (current.bits & ~(attribute::known | fatUnsafeBits)) | knownAttributes(word);
            if (bits == current.bits) {
                return {};
            }
            const int error = descriptor.set(bits);
            return error == 0 ? std::error_code{} : errnoCode(error);
        }
        case Store::ntfs:
        case Store::fuse: {
            int error = 0;
            const std::optional<std::uint32_t> current = readNtfsAttributes(calls_, path, error);
            if (!current) {
                if (isNtfsValueMissing(error)) {
                    break;
                }
                return errnoCode(error);
            }
            const std::uint32_t bits = (*current & ~attribute::known) | knownAttributes(word);
            if (bits == *current) {
                return {};
            }
            error = writeNtfsAttributes(calls_, path, bits);
            return error == 0 ? std::error_code{} : errnoCode(error);
        }
        case Store::native:
            break;
    }
    return setNativeAttributes(calls_, path, word, umask_);
}

std::optional<AttributeWord> LinuxFileSystem::readAttributes(const std::filesystem::path& file) {
    const char* path = file.c_str();
    switch (storeOf(calls_, path)) {
        case Store::fat: {
            FatDescriptor descriptor(calls_, path);
            const FatAttributes current = descriptor.get();
            if (current.error == 0) {
                return reportedAttributes(current.bits);
            }
            break;  // the mode bits still tell read-only
        }
        case Store::ntfs:
        case Store::fuse: {
            int error = 0;
            if (const auto current = readNtfsAttributes(calls_, path, error)) {
                return reportedAttributes(*current);
            }
            break;
        }
        case Store::native:
            break;
    }
    return readNativeAttributes(calls_, path);
}

}  // namespace bastrel
