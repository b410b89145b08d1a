#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/linux/file_system.h"

namespace bastrel::testing {

// The errno that a call answers instead of doing its work; 0 lets the real call run.
struct InjectedErrors {
    int renameNoReplace = 0;  // renameat2() with RENAME_NOREPLACE
    int link = 0;
    int createFile = 0;   // openat() with O_CREAT
    int plainRename = 0;  // renameat(), which replaces
    int getxattr = 0;
    int setxattr = 0;
    int removexattr = 0;
};

// The real system calls, except those given an injected error. It notes which files the
// attribute writes reach.
class FaultyCalls : public LinuxSystemCalls {
public:
    explicit FaultyCalls(InjectedErrors errors) : errors_(errors) {}

    int renameat2(int dirfd, const char* from, const char* to, unsigned int flags) override {
        return errors_.renameNoReplace != 0 && (flags & RENAME_NOREPLACE) != 0
                   ? fail(errors_.renameNoReplace)
                   : LinuxSystemCalls::renameat2(dirfd, from, to, flags);
    }
    int linkat(int dirfd, const char* from, const char* to) override {
        return errors_.link != 0 ? fail(errors_.link) : LinuxSystemCalls::linkat(dirfd, from, to);
    }
    int openat(int dirfd, const char* name, int flags, mode_t mode) override {
        return errors_.createFile != 0 && (flags & O_CREAT) != 0
                   ? fail(errors_.createFile)
                   : LinuxSystemCalls::openat(dirfd, name, flags, mode);
    }
    int renameat(int dirfd, const char* from, const char* to) override {
        return errors_.plainRename != 0 ? fail(errors_.plainRename)
                                        : LinuxSystemCalls::renameat(dirfd, from, to);
    }
    ssize_t getxattrat(int dirfd, const char* name, const char* attribute, void* value,
                       std::size_t size) override {
        return errors_.getxattr != 0
                   ? fail(errors_.getxattr)
                   : LinuxSystemCalls::getxattrat(dirfd, name, attribute, value, size);
    }
    ssize_t getxattrDescriptor(int fd, const char* attribute, void* value,
                               std::size_t size) override {
        return errors_.getxattr != 0
                   ? fail(errors_.getxattr)
                   : LinuxSystemCalls::getxattrDescriptor(fd, attribute, value, size);
    }
    int setxattrDescriptor(int fd, const char* name, const void* value, std::size_t size) override {
        noteWrite(fd);
        return errors_.setxattr != 0 ? fail(errors_.setxattr)
                                     : LinuxSystemCalls::setxattrDescriptor(fd, name, value, size);
    }
    int removexattrDescriptor(int fd, const char* name) override {
        noteWrite(fd);
        return errors_.removexattr != 0 ? fail(errors_.removexattr)
                                        : LinuxSystemCalls::removexattrDescriptor(fd, name);
    }
    int chmodDescriptor(int fd, mode_t mode) override {
        noteWrite(fd);
        return LinuxSystemCalls::chmodDescriptor(fd, mode);
    }

    // The files (device, inode) that an attribute write was made to.
    std::vector<std::pair<dev_t, ino_t>> written;

private:
    void noteWrite(int fd) {
        struct ::stat status {};
        if (::fstat(fd, &status) == 0) {
            written.emplace_back(status.st_dev, status.st_ino);
        }
    }

    static int fail(int error) {
        errno = error;
        return -1;
    }

    InjectedErrors errors_;
};

}  // namespace bastrel::testing
