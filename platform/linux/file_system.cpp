#include "platform/linux/file_system.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>

#include <cstdint>
#include <string>

#include "platform/linux/dos_attrib.h"
#include "platform/linux/open_folder.h"
#include "platform/linux/stores.h"

namespace bastrel {

namespace {

mode_t currentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

Store storeOfFolder(LinuxSystemCalls& calls, const std::filesystem::path& folder) {
    struct ::statfs info {};
    if (calls.statfs(folder.c_str(), &info) != 0) {
        return Store::native;
    }
    return storeOfType(static_cast<long>(info.f_type));
}

Store storeOfDescriptor(LinuxSystemCalls& calls, int descriptor) {
    struct ::statfs info {};
    if (calls.fstatfs(descriptor, &info) != 0) {
        return Store::native;
    }
    return storeOfType(static_cast<long>(info.f_type));
}

// The hidden bit of the files of one folder, from the store its file system keeps. Each
// file is asked without following a link at its end (a link is not hidden by what it
// points to): through the folder's descriptor where one is given, by its path otherwise.
class LinuxHiddenCheck : public HiddenAttributeCheck {
public:
    LinuxHiddenCheck(LinuxSystemCalls& calls, const std::filesystem::path& folder)
        : calls_(calls),
          prefix_(folder.native().ends_with('/') ? folder.native() : folder.native() + '/'),
          store_(storeOfFolder(calls, folder)) {}
    LinuxHiddenCheck(LinuxSystemCalls& calls, int descriptor)
        : calls_(calls), descriptor_(descriptor), store_(storeOfDescriptor(calls, descriptor)) {}

    bool isHidden(const std::string& name) const override {
        const std::string path = descriptor_ == AT_FDCWD ? prefix_ + name : std::string();
        const char* entry = descriptor_ == AT_FDCWD ? path.c_str() : name.c_str();
        switch (store_) {
            case Store::fat: {
                const int fd = calls_.openat(
                    descriptor_, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
                if (fd < 0) {
                    return false;
                }
                std::uint32_t bits = 0;
                const bool read = calls_.ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &bits) == 0;
                calls_.close(fd);
                if (read) {
                    return (bits & attribute::hidden) != 0;
                }
                break;
            }
            case Store::ntfs: {
                unsigned char bytes[8];
                if (readAttribute(entry, ntfsAttribName, bytes, sizeof bytes) == 4) {
                    return (fromBigEndian(bytes) & attribute::hidden) != 0;
                }
                break;
            }
            case Store::native:
                break;
        }
        const DosAttrib stored = readDosAttrib([&](void* value, std::size_t size) {
            return readAttribute(entry, dosAttribName, value, size);
        });
        return (stored.bits & attribute::hidden) != 0;
    }

    bool concurrent() const override { return &calls_ == &realSystemCalls(); }

private:
    ssize_t readAttribute(const char* entry, const char* attribute, void* value,
                          std::size_t size) const {
        if (descriptor_ == AT_FDCWD) {
            return calls_.lgetxattr(entry, attribute, value, size);
        }
        return calls_.getxattrat(descriptor_, entry, attribute, value, size);
    }

    LinuxSystemCalls& calls_;
    int descriptor_ = AT_FDCWD;  // AT_FDCWD: by the path
    std::string prefix_;
    Store store_;
};

}  // namespace

LinuxFileSystem::LinuxFileSystem() : LinuxFileSystem(realSystemCalls()) {}

LinuxFileSystem::LinuxFileSystem(LinuxSystemCalls& calls) : calls_(calls), umask_(currentUmask()) {}

std::unique_ptr<HiddenAttributeCheck> LinuxFileSystem::hiddenCheckFor(
    const std::filesystem::path& folder) {
    return std::make_unique<LinuxHiddenCheck>(calls_, folder);
}

std::unique_ptr<HiddenAttributeCheck> LinuxFileSystem::hiddenCheckForOpen(
    const std::filesystem::path& folder, int descriptor) {
    if (descriptor < 0) {
        return hiddenCheckFor(folder);
    }
    return std::make_unique<LinuxHiddenCheck>(calls_, descriptor);
}

std::unique_ptr<OpenFolder> LinuxFileSystem::openFolder(const ChosenFolder& folder,
                                                        std::error_code& error) {
    return openLinuxFolder(calls_, umask_, folder, error);
}

}  // namespace bastrel
