#pragma once

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstddef>

#include "file_system.h"

namespace bastrel {

// The system calls the Linux adapter makes, so that tests can inject failures.
// Each returns what the system call returns and leaves its error in errno.
class LinuxSystemCalls {
public:
    virtual ~LinuxSystemCalls() = default;
    virtual int renameNoReplace(const char* from, const char* to);
    virtual int link(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int stat(const char* path, struct ::stat* result);
    virtual int statfs(const char* path, struct ::statfs* result);
    virtual int chmod(const char* path, mode_t mode);
    virtual ssize_t getxattr(const char* path, const char* name, void* value, std::size_t size);
    virtual int setxattr(const char* path, const char* name, const void* value, std::size_t size);
    virtual int removexattr(const char* path, const char* name);
    virtual int open(const char* path, int flags);
    virtual int close(int fd);
    virtual int ioctl(int fd, unsigned long request, void* argument);
};

// The file system of a Linux machine: no-replace moves and Windows attributes mapped
// onto what each kind of file system can hold.
class LinuxFileSystem : public FileSystem {
public:
    LinuxFileSystem();
    explicit LinuxFileSystem(LinuxSystemCalls& calls);

    std::error_code setAttributes(const std::filesystem::path& file, AttributeWord word) override;
    std::optional<AttributeWord> readAttributes(const std::filesystem::path& file) override;
    // Asks the kind of file system once; then one read per file of its attribute store.
    std::unique_ptr<HiddenAttributeCheck> hiddenCheckFor(
        const std::filesystem::path& folder) override;
    std::error_code moveNoReplace(const std::filesystem::path& from,
                                  const std::filesystem::path& to) override;

private:
    LinuxSystemCalls& calls_;
    mode_t umask_;
};

}  // namespace bastrel
