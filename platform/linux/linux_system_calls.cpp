#include "linux_system_calls.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

namespace bastrel {

namespace {

// getxattrat() came with Linux 6.13 and has no C library wrapper yet; the number is the
// same on every architecture of the common table.
#if defined(SYS_getxattrat)
constexpr long getxattratNumber = SYS_getxattrat;
#elif (defined(__x86_64__) && !defined(__ILP32__)) || defined(__i386__) || defined(__aarch64__) || \
    defined(__arm__) || defined(__riscv)
constexpr long getxattratNumber = 464;
#else
constexpr long getxattratNumber = -1;
#endif

struct XattrArguments {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};

long callGetxattrat(int dirfd, const char* name, const char* attribute, void* value,
                    std::size_t size) {
    XattrArguments arguments{reinterpret_cast<std::uintptr_t>(value),
                             static_cast<std::uint32_t>(size), 0};
    return ::syscall(getxattratNumber, dirfd, name, AT_SYMLINK_NOFOLLOW, attribute, &arguments,
                     sizeof arguments);
}

// Asked once with a descriptor that cannot be valid: a kernel that has the call answers
// EBADF; one without it, or a filter that keeps it from the program, answers otherwise.
bool hasGetxattrat() {
    if (getxattratNumber < 0) {
        return false;
    }
    char value[1];
    const int saved = errno;
    const bool has = callGetxattrat(-1, "x", "user.x", value, sizeof value) < 0 && errno == EBADF;
    errno = saved;
    return has;
}

// fchmodat2() came with Linux 6.6, without a C library wrapper in older ones; the number is
// the same on every architecture of the common table.
#if defined(SYS_fchmodat2)
constexpr long fchmodat2Number = SYS_fchmodat2;
#elif (defined(__x86_64__) && !defined(__ILP32__)) || defined(__i386__) || defined(__aarch64__) || \
    defined(__arm__) || defined(__riscv)
constexpr long fchmodat2Number = 452;
#else
constexpr long fchmodat2Number = -1;
#endif

// Asked once, as hasGetxattrat() asks.
bool hasFchmodat2() {
    if (fchmodat2Number < 0) {
        return false;
    }
    const int saved = errno;
    const bool has = ::syscall(fchmodat2Number, -1, "", 0, AT_EMPTY_PATH) < 0 && errno == EBADF;
    errno = saved;
    return has;
}

}  // namespace

ssize_t getxattrThroughFolderDescriptor(int dirfd, const char* name, const char* attribute,
                                        void* value, std::size_t size) {
    const std::string path = "/proc/self/fd/" + std::to_string(dirfd) + "/" + name;
    return ::lgetxattr(path.c_str(), attribute, value, size);
}

int LinuxSystemCalls::openat(int dirfd, const char* name, int flags, mode_t mode) {
    return ::openat(dirfd, name, flags, mode);
}
int LinuxSystemCalls::close(int fd) {
    return ::close(fd);
}
int LinuxSystemCalls::fstat(int fd, struct ::stat* result) {
    return ::fstat(fd, result);
}
int LinuxSystemCalls::fstatat(int dirfd, const char* name, struct ::stat* result, int flags) {
    return ::fstatat(dirfd, name, result, flags);
}
int LinuxSystemCalls::fstatfs(int fd, struct ::statfs* result) {
    return ::fstatfs(fd, result);
}
int LinuxSystemCalls::stat(const char* path, struct ::stat* result) {
    return ::stat(path, result);
}
int LinuxSystemCalls::statfs(const char* path, struct ::statfs* result) {
    return ::statfs(path, result);
}
int LinuxSystemCalls::renameat2(int dirfd, const char* from, const char* to, unsigned int flags) {
    return ::renameat2(dirfd, from, dirfd, to, flags);
}
int LinuxSystemCalls::renameat(int dirfd, const char* from, const char* to) {
    return ::renameat(dirfd, from, dirfd, to);
}
int LinuxSystemCalls::linkat(int dirfd, const char* from, const char* to) {
    return ::linkat(dirfd, from, dirfd, to, 0);
}
int LinuxSystemCalls::unlinkat(int dirfd, const char* name) {
    return ::unlinkat(dirfd, name, 0);
}

ssize_t LinuxSystemCalls::getxattrat(int dirfd, const char* name, const char* attribute,
                                     void* value, std::size_t size) {
    static const bool available = hasGetxattrat();
    if (available) {
        return static_cast<ssize_t>(callGetxattrat(dirfd, name, attribute, value, size));
    }
    return getxattrThroughFolderDescriptor(dirfd, name, attribute, value, size);
}

ssize_t LinuxSystemCalls::lgetxattr(const char* path, const char* attribute, void* value,
                                    std::size_t size) {
    return ::lgetxattr(path, attribute, value, size);
}
int LinuxSystemCalls::chmod(const char* path, mode_t mode) {
    return ::chmod(path, mode);
}
int LinuxSystemCalls::chmodDescriptor(int fd, mode_t mode) {
    static const bool available = hasFchmodat2();
    if (available) {
        return static_cast<int>(::syscall(fchmodat2Number, fd, "", mode, AT_EMPTY_PATH));
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return ::chmod(path.c_str(), mode);
}
int LinuxSystemCalls::setxattr(const char* path, const char* attribute, const void* value,
                               std::size_t size) {
    return ::setxattr(path, attribute, value, size, 0);
}
int LinuxSystemCalls::removexattr(const char* path, const char* attribute) {
    return ::removexattr(path, attribute);
}
int LinuxSystemCalls::ioctl(int fd, unsigned long request, void* argument) {
    return ::ioctl(fd, request, argument);
}

LinuxSystemCalls& realSystemCalls() {
    static LinuxSystemCalls calls;
    return calls;
}

}  // namespace bastrel
