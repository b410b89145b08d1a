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

// The hidden bit of the files of one folder, from the store its file system keeps. Each
// file is asked by its path without following a link at its end: a link is not hidden
// by what it points to.
class LinuxHiddenCheck : public HiddenAttributeCheck {
public:
    LinuxHiddenCheck(LinuxSystemCalls& calls, const std::filesystem::path& folder)
        : calls_(calls),
          prefix_(folder.native().ends_with('/') ? folder.native() : folder.native() + '/'),
          store_(storeOfFolder(calls, folder)) {}

    bool isHidden(const std::string& name) const override {
        const std::string path = prefix_ + name;
        switch (store_) {
            case Store::fat: {
                const int fd =
                    calls_.openat(AT_FDCWD, path.c_str(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
                if (calls_.lgetxattr(path.c_str(), ntfsAttribName, bytes, sizeof bytes) == 4) {
                    return (fromBigEndian(bytes) & attribute::hidden) != 0;
                }
                break;
            }
            case Store::native:
                break;
        }
        const DosAttrib stored = readDosAttrib([&](void* value, std::size_t size) {
            return calls_.lgetxattr(path.c_str(), dosAttribName, value, size);
        });
        return (stored.bits & attribute::hidden) != 0;
    }

    bool concurrent() const override { return &calls_ == &realSystemCalls(); }

private:
    LinuxSystemCalls& calls_;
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

std::unique_ptr<OpenFolder> LinuxFileSystem::openFolder(const ChosenFolder& folder,
                                                        std::error_code& error) {
    return openLinuxFolder(calls_, umask_, folder, error);
}

}  // namespace bastrel
