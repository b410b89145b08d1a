#include "platform/linux/open_folder.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/linux/dos_attrib.h"
#include "platform/linux/file_system.h"
#include "platform/linux/moves.h"
#include "platform/linux/stores.h"

namespace bastrel {

namespace {

constexpr mode_t allWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// A descriptor of an entry: O_PATH for the mode and extended attributes, a real one for
// the FAT ioctls, which must not block on whatever might have taken the name.
constexpr int entryPathFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
constexpr int entryReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::error_code errnoCode(int error) {
    return {error, std::generic_category()};
}

// What the read of an entry needs to know of it, from one statx().
struct EntryStatus {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;  // file type and permission bits
    bool mountRoot = false;
};

constexpr unsigned int entryStatusMask = STATX_TYPE | STATX_MODE | STATX_INO;

// A kernel that cannot tell a mount's root (before Linux 5.8) leaves the device to tell it.
std::error_code statusOf(LinuxSystemCalls& calls, int dirfd, const char* name, int flags,
                         dev_t folderDevice, EntryStatus& status) {
    struct ::statx found {};
    if (calls.statx(dirfd, name, flags, entryStatusMask, &found) != 0) {
        return errnoCode(errno);
    }
    status.device = makedev(found.stx_dev_major, found.stx_dev_minor);
    status.inode = found.stx_ino;
    status.mode = found.stx_mode;
    status.mountRoot = (found.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0
                           ? (found.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0
                           : status.device != folderDevice;
    return {};
}

bool hasWriteBit(mode_t mode) {
    return (mode & allWrite) != 0;
}

// Clearing read-only: the owner may write again, group and others where they may read,
// as far as the umask lets them.
mode_t writableMode(mode_t mode, mode_t umask) {
    const mode_t groupOtherWrite = ((mode & (S_IRGRP | S_IROTH)) >> 1) & ~umask;
    return mode | S_IWUSR | groupOtherWrite;
}

// A folder that is gone from its path, or something else than a folder there, has been
// replaced as much as one with another identity.
std::error_code folderErrorOf(int error) {
    if (error == ENOENT || error == ENOTDIR) {
        return FileError::folderReplaced;
    }
    return errnoCode(error);
}

class Descriptor {
public:
    explicit Descriptor(LinuxSystemCalls& calls) : calls_(calls) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            calls_.close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }

    // Opens the entry itself without following a link and tells what it is: for reading
    // where it may, as its attributes are then read and written through the descriptor
    // alone; a link, or a file that the user may not read, through O_PATH. A pipe or a
    // device is opened without blocking and nothing is read from it.
    std::error_code openEntry(int dirfd, const char* name, dev_t folderDevice,
                              EntryStatus& status) {
        fd_ = calls_.openat(dirfd, name, entryReadFlags);
        readable_ = fd_ >= 0;
        if (fd_ < 0) {
            fd_ = calls_.openat(dirfd, name, entryPathFlags);
        }
        if (fd_ < 0) {
            return errnoCode(errno);
        }
        return statusOf(calls_, fd_, "", AT_EMPTY_PATH, folderDevice, status);
    }
    bool readable() const { return readable_; }

    // Opens the entry without following a link and checks that it is still the file that
    // was read, so that a swap of the entry cannot redirect what goes through it.
    std::error_code open(int dirfd, const char* name, int flags, dev_t device, ino_t inode) {
        fd_ = calls_.openat(dirfd, name, flags);
        if (fd_ < 0) {
            return errno == ELOOP ? FileError::entryChanged : errnoCode(errno);
        }
        struct ::stat status {};
        if (calls_.fstat(fd_, &status) != 0) {
            return errnoCode(errno);
        }
        const bool same =
            S_ISREG(status.st_mode) && status.st_dev == device && status.st_ino == inode;
        return same ? std::error_code{} : FileError::entryChanged;
    }

private:
    LinuxSystemCalls& calls_;
    int fd_ = -1;
    bool readable_ = false;
};

// One directory entry as it was read, with where its attributes are kept.
class LinuxEntry : public EntryAttributes {
public:
    enum class Kind { regular, link, other };

    std::error_code refusal() const override { return refused; }

    AttributeWord word() const override {
        if (kind != Kind::regular) {
            return attribute::normal;
        }
        if (store != Store::native) {
            return reportedAttributes(storeBits);
        }
        AttributeWord bits = dos.bits & dosAttribBits;
        if (!hasWriteBit(mode)) {
            bits |= attribute::readOnly;
        }
        return reportedAttributes(bits);
    }

    Kind kind = Kind::regular;
    std::error_code refused;  // what the run must leave alone, and why
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;  // permission bits
    Store store = Store::native;
    std::uint32_t storeBits = 0;  // the FAT attribute byte or the NTFS attribute value
    DosAttrib dos;                // for the native store
    // The entry itself, held from the read on where writes are planned: whatever takes its
    // name later, the writes reach the file that was read, under its old name or its new one.
    std::unique_ptr<Descriptor> held;
};

class LinuxOpenFolder : public OpenFolder {
public:
    LinuxOpenFolder(LinuxSystemCalls& calls, mode_t umask, ChosenFolder chosen, int fd,
                    dev_t device)
        : calls_(calls), umask_(umask), chosen_(std::move(chosen)), fd_(fd), device_(device) {}
    ~LinuxOpenFolder() override { calls_.close(fd_); }
    LinuxOpenFolder(const LinuxOpenFolder&) = delete;
    LinuxOpenFolder& operator=(const LinuxOpenFolder&) = delete;

    const ChosenFolder& chosen() const override { return chosen_; }

    std::error_code check() override {
        struct ::stat status {};
        if (calls_.stat(chosen_.path.c_str(), &status) != 0) {
            return folderErrorOf(errno);
        }
        if (folderIdentityOf(status) != chosen_.identity) {
            return FileError::folderReplaced;
        }
        return {};
    }

    std::unique_ptr<EntryAttributes> readAttributes(const std::string& name,
                                                    AttributeWord planned) override {
        auto entry = std::make_unique<LinuxEntry>();
        if (knownAttributes(planned) != 0) {
            entry->held = std::make_unique<Descriptor>(calls_);
        }
        if (read(name.c_str(), *entry)) {
            return nullptr;
        }
        return entry;
    }

    std::error_code setAttributes(const std::string& name, AttributeWord word,
                                  EntryAttributes* known) override {
        LinuxEntry fresh;
        auto* entry = dynamic_cast<LinuxEntry*>(known);
        if (entry == nullptr) {
            if (const std::error_code error = read(name.c_str(), fresh)) {
                return error;
            }
            entry = &fresh;
        }
        if (entry->refused == FileError::mountPoint) {
            return FileError::mountPoint;  // a file from elsewhere: never written to
        }
        switch (entry->kind) {
            case LinuxEntry::Kind::link:
                return knownAttributes(word) == 0 ? std::error_code{}
                                                  : FileError::linkKeepsNoAttributes;
            case LinuxEntry::Kind::other:
                return knownAttributes(word) == 0 ? std::error_code{} : FileError::notRegularFile;
            case LinuxEntry::Kind::regular:
                break;
        }
        switch (entry->store) {
            case Store::fat:
                return setFat(name.c_str(), *entry, word);
            case Store::ntfs:
                return setNtfs(name.c_str(), *entry, word);
            case Store::native:
                break;
        }
        return setNative(name.c_str(), *entry, word);
    }

    std::error_code moveNoReplace(const std::string& from, const std::string& to) override {
        return moveEntryNoReplace(calls_, fd_, from, to);
    }

    std::error_code moveReadEntry(const std::string& from, const std::string& to,
                                  const EntryAttributes* known) override {
        const auto* entry = dynamic_cast<const LinuxEntry*>(known);
        if (entry == nullptr) {
            return moveNoReplace(from, to);
        }
        if (entry->refused) {
            return entry->refused;
        }
        const FileIdentity identity{entry->device, entry->inode};
        return moveEntryNoReplace(calls_, fd_, from, to, &identity);
    }

private:
    // What one device keeps, found out at its first file.
    struct Device {
        Store store = Store::native;
        bool userAttributesUnsupported = false;
    };

    Device& deviceOf(dev_t device, const char* name) {
        if (lastDevice_ != nullptr && lastDeviceId_ == device) {
            return *lastDevice_;
        }
        Device& known = learnDevice(device, name);
        lastDeviceId_ = device;
        lastDevice_ = &known;
        return known;
    }

    Device& learnDevice(dev_t device, const char* name) {
        const auto found = devices_.find(device);
        if (found != devices_.end()) {
            return found->second;
        }
        struct ::statfs info {};
        bool known = false;
        if (device == device_) {
            known = calls_.fstatfs(fd_, &info) == 0;
        } else {
            // A file of the folder on a device of its own (an overlay's layer): ask
            // through the entry itself.
            const int fd = calls_.openat(fd_, name, entryPathFlags);
            if (fd >= 0) {
                known = calls_.fstatfs(fd, &info) == 0;
                calls_.close(fd);
            }
        }
        Device& learnt = devices_[device];
        learnt.store = known ? storeOfType(static_cast<long>(info.f_type)) : Store::native;
        return learnt;
    }

    // Only a file or a link of the folder itself is read further: an entry of another kind
    // or one that something is mounted on is refused, before any call can change it.
    std::error_code read(const char* name, LinuxEntry& entry) {
        EntryStatus status;
        if (entry.held) {
            if (const std::error_code error = entry.held->openEntry(fd_, name, device_, status)) {
                return error;
            }
        } else if (const std::error_code error =
                       statusOf(calls_, fd_, name, AT_SYMLINK_NOFOLLOW, device_, status)) {
            return error;
        }
        entry.device = status.device;
        entry.inode = status.inode;
        entry.mode = status.mode & 07777;
        if (S_ISDIR(status.mode)) {
            entry.kind = LinuxEntry::Kind::other;
            entry.refused = FileError::folderEntry;
            return {};
        }
        if (!S_ISREG(status.mode) && !S_ISLNK(status.mode)) {
            entry.kind = LinuxEntry::Kind::other;
            entry.refused = FileError::specialEntry;
            return {};
        }
        if (S_ISLNK(status.mode)) {
            entry.kind = LinuxEntry::Kind::link;
        }
        if (status.mountRoot) {
            entry.refused = FileError::mountPoint;
            return {};
        }
        if (entry.kind == LinuxEntry::Kind::link) {
            return {};
        }
        Device& device = deviceOf(status.device, name);
        if (device.store == Store::fat) {
            Descriptor opened(calls_);
            int fd = -1;
            if (const std::error_code error =
                    entryDescriptor(name, entry, entryReadFlags, opened, fd)) {
                return error;
            }
            std::uint32_t bits = 0;
            if (calls_.ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &bits) == 0) {
                entry.store = Store::fat;
                entry.storeBits = bits;
                return {};
            }
            if (errno != ENOTTY) {
                return errnoCode(errno);
            }
            device.store = Store::native;  // exFAT of older kernels: the mode has read-only
        }
        if (device.store == Store::ntfs) {
            unsigned char bytes[8];
            const ssize_t size = calls_.getxattrat(fd_, name, ntfsAttribName, bytes, sizeof bytes);
            if (size == 4) {
                entry.store = Store::ntfs;
                entry.storeBits = fromBigEndian(bytes);
                return {};
            }
            const int error = size < 0 ? errno : EINVAL;
            if (error != ENODATA && !isUnsupported(error)) {
                return errnoCode(error);
            }
            device.store = Store::native;  // a FUSE file system that is not NTFS
        }
        entry.store = Store::native;
        if (device.userAttributesUnsupported) {
            entry.dos.kind = DosAttrib::Kind::unsupported;
            return {};
        }
        entry.dos = readDosAttrib([&](void* value, std::size_t size) {
            if (entry.held && entry.held->readable()) {
                return calls_.getxattrDescriptor(entry.held->get(), dosAttribName, value, size);
            }
            return calls_.getxattrat(fd_, name, dosAttribName, value, size);
        });
        device.userAttributesUnsupported = entry.dos.kind == DosAttrib::Kind::unsupported;
        return {};
    }

    // A descriptor of the file that was read, opened with the flags (entryReadFlags where
    // it must be readable): the one held since the read where it will do, or one opened now
    // and checked to be that file.
    std::error_code entryDescriptor(const char* name, const LinuxEntry& entry, int flags,
                                    Descriptor& opened, int& fd) {
        if (entry.held && (flags == entryPathFlags || entry.held->readable())) {
            fd = entry.held->get();
            return {};
        }
        if (const std::error_code error =
                opened.open(fd_, name, flags, entry.device, entry.inode)) {
            return error;
        }
        fd = opened.get();
        return {};
    }

    std::error_code setFat(const char* name, LinuxEntry& entry, AttributeWord word) {
        std::uint32_t bits =
            (entry.storeBits & ~(attribute::known | fatUnsafeBits)) | knownAttributes(word);
        if (bits == entry.storeBits) {
            return {};
        }
        Descriptor opened(calls_);
        int fd = -1;
        if (const std::error_code error =
                entryDescriptor(name, entry, entryReadFlags, opened, fd)) {
            return error;
        }
        if (calls_.ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &bits) != 0) {
            return errnoCode(errno);
        }
        entry.storeBits = bits;
        return {};
    }

    std::error_code setNtfs(const char* name, LinuxEntry& entry, AttributeWord word) {
        const std::uint32_t bits = (entry.storeBits & ~attribute::known) | knownAttributes(word);
        if (bits == entry.storeBits) {
            return {};
        }
        Descriptor opened(calls_);
        int fd = -1;
        if (const std::error_code error =
                entryDescriptor(name, entry, entryPathFlags, opened, fd)) {
            return error;
        }
        const auto bytes = toBigEndian(bits);
        if (calls_.setxattrDescriptor(fd, ntfsAttribName, bytes.data(), bytes.size()) != 0) {
            return errnoCode(errno);
        }
        entry.storeBits = bits;
        return {};
    }

    // Writes the change of user.DOSATTRIB; a file system that keeps no user attributes
    // fails only where the change would store some.
    std::error_code writeDosAttrib(int fd, const DosAttribChange& change, LinuxEntry& entry) {
        int result = 0;
        if (change.kind == DosAttribChange::Kind::write) {
            result = calls_.setxattrDescriptor(fd, dosAttribName, change.text.data(),
                                               change.text.size());
        } else if (change.kind == DosAttribChange::Kind::remove) {
            result = calls_.removexattrDescriptor(fd, dosAttribName);
            if (result != 0 && errno == ENODATA) {
                result = 0;
            }
        }
        if (result == 0) {
            applyToStored(change, entry.dos);
            return {};
        }
        if (isUnsupported(errno)) {
            entry.dos.kind = DosAttrib::Kind::unsupported;
            return change.kind == DosAttribChange::Kind::write ? FileError::attributesNotStored
                                                               : std::error_code{};
        }
        return errnoCode(errno);
    }

    // Read-only is the mode; user attributes need a writable file, so they are written
    // while it is writable.
    std::error_code setNative(const char* name, LinuxEntry& entry, AttributeWord word) {
        const DosAttribChange change = planDosAttribChange(entry.dos, word);
        const bool wantReadOnly = (word & attribute::readOnly) != 0;
        const mode_t mode = entry.mode;
        std::optional<mode_t> modeBefore;
        std::optional<mode_t> modeAfter;
        if (!wantReadOnly) {
            if (!hasWriteBit(mode)) {
                modeBefore = writableMode(mode, umask_);
            }
        } else if (hasWriteBit(mode)) {
            modeAfter = mode & ~allWrite;
        } else if (change.kind != DosAttribChange::Kind::none) {
            modeBefore = mode | S_IWUSR;
            modeAfter = mode;
        }

        std::error_code attribError;
        if (modeBefore || modeAfter || change.kind != DosAttribChange::Kind::none) {
            Descriptor opened(calls_);
            int fd = -1;
            if (const std::error_code error =
                    entryDescriptor(name, entry, entryPathFlags, opened, fd)) {
                return error;
            }
            if (modeBefore) {
                if (calls_.chmodDescriptor(fd, *modeBefore) != 0) {
                    return errnoCode(errno);
                }
                entry.mode = *modeBefore;
            }
            attribError = writeDosAttrib(fd, change, entry);
            if (modeAfter) {
                if (calls_.chmodDescriptor(fd, *modeAfter) != 0) {
                    return errnoCode(errno);
                }
                entry.mode = *modeAfter;
            }
        }
        if (entry.dos.kind == DosAttrib::Kind::failed) {
            return errnoCode(entry.dos.error);
        }
        if (attribError) {
            return attribError;
        }
        const bool wantsStoredBits = (word & dosAttribBits) != 0;
        if (wantsStoredBits && entry.dos.kind == DosAttrib::Kind::unsupported) {
            return FileError::attributesNotStored;
        }
        if (dosAttribCannotTake(entry.dos, word)) {
            return FileError::attributeRecordUnknown;
        }
        return {};
    }

    LinuxSystemCalls& calls_;
    mode_t umask_;
    ChosenFolder chosen_;
    int fd_;
    dev_t device_;
    std::map<dev_t, Device> devices_;  // a map's elements stay where they are
    dev_t lastDeviceId_ = 0;
    Device* lastDevice_ = nullptr;
};

}  // namespace

std::unique_ptr<OpenFolder> openLinuxFolder(LinuxSystemCalls& calls, mode_t umask,
                                            const ChosenFolder& folder, std::error_code& error) {
    const int fd = calls.openat(AT_FDCWD, folder.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = folderErrorOf(errno);
        return nullptr;
    }
    struct ::stat status {};
    if (calls.fstat(fd, &status) != 0) {
        error = {errno, std::generic_category()};
        calls.close(fd);
        return nullptr;
    }
    if (folderIdentityOf(status) != folder.identity) {
        error = FileError::folderReplaced;
        calls.close(fd);
        return nullptr;
    }
    error = {};
    return std::make_unique<LinuxOpenFolder>(calls, umask, folder, fd, status.st_dev);
}

}  // namespace bastrel
