#pragma once

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstddef>

namespace bastrel {

// The system calls the Linux adapter makes, so that tests can inject failures. Each
// returns what the system call returns and leaves its error in errno. A name is one
// directory entry of the folder that `dirfd` holds open.
class LinuxSystemCalls {
public:
    virtual ~LinuxSystemCalls() = default;

    virtual int openat(int dirfd, const char* name, int flags, mode_t mode = 0);
    virtual int close(int fd);
    virtual int fstat(int fd, struct ::stat* result);
    virtual int fstatat(int dirfd, const char* name, struct ::stat* result, int flags);
    // statx(): for an entry of the folder, or with an empty name and AT_EMPTY_PATH for what
    // the descriptor holds; it tells besides whether the entry is the root of a mount.
    virtual int statx(int dirfd, const char* name, int flags, unsigned int mask,
                      struct ::statx* result);
    virtual int fstatfs(int fd, struct ::statfs* result);
    // By a path that may end in a link, which is followed: for the folder itself only.
    virtual int stat(const char* path, struct ::stat* result);
    virtual int statfs(const char* path, struct ::statfs* result);

    virtual int renameat2(int dirfd, const char* from, const char* to, unsigned int flags);
    // The plain rename, which replaces an entry that bears the new name.
    virtual int renameat(int dirfd, const char* from, const char* to);
    virtual int linkat(int dirfd, const char* from, const char* to);
    virtual int unlinkat(int dirfd, const char* name);

    // An extended attribute of the entry itself, never of what a link points to.
    virtual ssize_t getxattrat(int dirfd, const char* name, const char* attribute, void* value,
                               std::size_t size);
    // The same through a descriptor opened for reading.
    virtual ssize_t getxattrDescriptor(int fd, const char* attribute, void* value,
                                       std::size_t size);
    // The same by a path, without following a link at its end.
    virtual ssize_t lgetxattr(const char* path, const char* attribute, void* value,
                              std::size_t size);
    virtual int chmod(const char* path, mode_t mode);
    // The writes below reach the inode that the descriptor (an O_PATH one too) holds.
    // The mode: fchmodat2() with AT_EMPTY_PATH, or chmod() of "/proc/self/fd/N" on kernels
    // before 6.6.
    virtual int chmodDescriptor(int fd, mode_t mode);
    // An extended attribute: through the descriptor where it was opened for reading; Linux
    // takes none through an O_PATH one, so that goes by its entry in "/proc/self/fd".
    virtual int setxattrDescriptor(int fd, const char* attribute, const void* value,
                                   std::size_t size);
    virtual int removexattrDescriptor(int fd, const char* attribute);
    virtual int ioctl(int fd, unsigned long request, void* argument);
};

// The real system calls; one instance serves every thread.
LinuxSystemCalls& realSystemCalls();

// What getxattrat() does on kernels before 6.13: lgetxattr() of "/proc/self/fd/D/name",
// which reaches the entry through the folder's descriptor and does not follow a link there.
ssize_t getxattrThroughFolderDescriptor(int dirfd, const char* name, const char* attribute,
                                        void* value, std::size_t size);

}  // namespace bastrel
