#include "platform/linux/system_calls.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

namespace bastrel {

namespace {

// The calls below have no C library wrapper yet. Their numbers are the same on every
// architecture, as every call added since Linux 5.1 (424) is.
#if (defined(__x86_64__) && !defined(__ILP32__)) || defined(__i386__) || defined(__aarch64__) || \
    defined(__arm__) || defined(__riscv)
#define BASTREL_UNIFIED_CALL_NUMBERS 1
#endif

// getxattrat(), setxattrat() and removexattrat() came together with Linux 6.13.
#if defined(SYS_getxattrat)
constexpr long getxattratNumber = SYS_getxattrat;
constexpr long setxattratNumber = SYS_setxattrat;
constexpr long removexattratNumber = SYS_removexattrat;
#elif defined(BASTREL_UNIFIED_CALL_NUMBERS)
constexpr long getxattratNumber = 464;
constexpr long setxattratNumber = 463;
constexpr long removexattratNumber = 466;
#else
constexpr long getxattratNumber = -1;
constexpr long setxattratNumber = -1;
constexpr long removexattratNumber = -1;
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

// fchmodat2() came with Linux 6.6.
#if defined(SYS_fchmodat2)
constexpr long fchmodat2Number = SYS_fchmodat2;
#elif defined(BASTREL_UNIFIED_CALL_NUMBERS)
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

// Asked once, as hasGetxattrat() asks.
bool hasSetxattrat() {
    if (setxattratNumber < 0 || removexattratNumber < 0) {
        return false;
    }
    const int saved = errno;
    XattrArguments arguments{0, 0, 0};
    const bool has =
        ::syscall(setxattratNumber, -1, "x", 0, "user.x", &arguments, sizeof arguments) < 0 &&
        errno == EBADF;
    errno = saved;
    return has;
}

// "/proc/self/fd" of this process, opened once: a descriptor's number looked up in it
// reaches exactly the inode that the descriptor holds, with one step of path lookup
// instead of a walk from the root. A forked child drops its copy, which would show the
// parent's descriptors.
std::atomic<int> ownDescriptorFolder{-1};

int descriptorFolder() {
    static const bool forgottenOnFork = [] {
        ::pthread_atfork(nullptr, nullptr, [] {
            const int inherited = ownDescriptorFolder.exchange(-1);
            if (inherited >= 0) {
                ::close(inherited);
            }
        });
        return true;
    }();
    (void)forgottenOnFork;
    const int known = ownDescriptorFolder.load(std::memory_order_acquire);
    if (known >= 0) {
        return known;
    }
    const int opened = ::open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) {
        return -1;
    }
    int expected = -1;
    if (!ownDescriptorFolder.compare_exchange_strong(expected, opened, std::memory_order_acq_rel)) {
        ::close(opened);
        return expected;
    }
    return opened;
}

std::string descriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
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
int LinuxSystemCalls::statx(int dirfd, const char* name, int flags, unsigned int mask,
                            struct ::statx* result) {
    return ::statx(dirfd, name, flags, mask, result);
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

ssize_t LinuxSystemCalls::getxattrDescriptor(int fd, const char* attribute, void* value,
                                             std::size_t size) {
    return ::fgetxattr(fd, attribute, value, size);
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
    return ::chmod(descriptorPath(fd).c_str(), mode);
}
int LinuxSystemCalls::setxattrDescriptor(int fd, const char* attribute, const void* value,
                                         std::size_t size) {
    const int direct = ::fsetxattr(fd, attribute, value, size, 0);
    if (direct == 0 || errno != EBADF) {
        return direct;  // EBADF: an O_PATH descriptor
    }
    static const bool available = hasSetxattrat();
    const int folder = available ? descriptorFolder() : -1;
    if (folder >= 0) {
        XattrArguments arguments{reinterpret_cast<std::uintptr_t>(value),
                                 static_cast<std::uint32_t>(size), 0};
        return static_cast<int>(::syscall(setxattratNumber, folder, std::to_string(fd).c_str(), 0,
                                          attribute, &arguments, sizeof arguments));
    }
    return ::setxattr(descriptorPath(fd).c_str(), attribute, value, size, 0);
}
int LinuxSystemCalls::removexattrDescriptor(int fd, const char* attribute) {
    const int direct = ::fremovexattr(fd, attribute);
    if (direct == 0 || errno != EBADF) {
        return direct;
    }
    static const bool available = hasSetxattrat();
    const int folder = available ? descriptorFolder() : -1;
    if (folder >= 0) {
        return static_cast<int>(
            ::syscall(removexattratNumber, folder, std::to_string(fd).c_str(), 0, attribute));
    }
    return ::removexattr(descriptorPath(fd).c_str(), attribute);
}
int LinuxSystemCalls::ioctl(int fd, unsigned long request, void* argument) {
    return ::ioctl(fd, request, argument);
}

LinuxSystemCalls& realSystemCalls() {
    static LinuxSystemCalls calls;
    return calls;
}

}  // namespace bastrel
