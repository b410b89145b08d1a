#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "linux_system_calls.h"

namespace bastrel::bench {

// One system call that the Linux adapter made for one file of a run, with its name and
// descriptor arguments told as the file's old or new name, the run's folder or the
// descriptor of the entry, so that it can be made again on others.
struct RecordedCall {
    enum class Kind {
        openat,
        close,
        fstat,
        fstatat,
        fstatfs,
        stat,
        statfs,
        renameat2,
        renameat,
        linkat,
        unlinkat,
        getxattrat,
        lgetxattr,
        chmod,
        setxattr,
        removexattr,
        ioctl
    };
    // oldName and newName within the folder; folder: the folder's path or descriptor;
    // entry: a descriptor of the entry, or the path that reaches it through one.
    enum class Name { none, oldName, newName, folder, entry, other };

    RecordedCall(Kind kind, Name first, Name second) : kind(kind), first(first), second(second) {}

    Kind kind;
    Name first;
    Name second;
    int flags = 0;              // openat, fstatat, renameat2
    mode_t mode = 0;            // openat, chmod
    unsigned long request = 0;  // ioctl
    std::string attribute;      // the xattr calls
    std::string value;          // setxattr
    std::size_t size = 0;       // getxattrat, lgetxattr
};

using FileCalls = std::vector<RecordedCall>;

// The real system calls, written down file by file.
class RecordingSystemCalls : public LinuxSystemCalls {
public:
    explicit RecordingSystemCalls(std::string folder) : folder_(std::move(folder)) {}

    // The calls from here on belong to the file that moves from oldName to newName.
    void beginFile(std::string oldName, std::string newName);
    const std::vector<FileCalls>& files() const { return files_; }

    int openat(int dirfd, const char* name, int flags, mode_t mode) override;
    int close(int fd) override;
    int fstat(int fd, struct ::stat* result) override;
    int fstatat(int dirfd, const char* name, struct ::stat* result, int flags) override;
    int fstatfs(int fd, struct ::statfs* result) override;
    int stat(const char* path, struct ::stat* result) override;
    int statfs(const char* path, struct ::statfs* result) override;
    int renameat2(int dirfd, const char* from, const char* to, unsigned int flags) override;
    int renameat(int dirfd, const char* from, const char* to) override;
    int linkat(int dirfd, const char* from, const char* to) override;
    int unlinkat(int dirfd, const char* name) override;
    ssize_t getxattrat(int dirfd, const char* name, const char* attribute, void* value,
                       std::size_t size) override;
    ssize_t lgetxattr(const char* path, const char* attribute, void* value,
                      std::size_t size) override;
    int chmod(const char* path, mode_t mode) override;
    int setxattr(const char* path, const char* attribute, const void* value,
                 std::size_t size) override;
    int removexattr(const char* path, const char* attribute) override;
    int ioctl(int fd, unsigned long request, void* argument) override;

private:
    RecordedCall& record(RecordedCall::Kind kind, RecordedCall::Name first,
                         RecordedCall::Name second = RecordedCall::Name::none);
    RecordedCall::Name which(const char* name) const;
    RecordedCall::Name descriptor(int fd) const;

    std::string folder_;
    int folderFd_ = -1;
    std::string oldName_;
    std::string newName_;
    std::vector<FileCalls> files_;
};

// True when every file got the same calls on the same kinds of name.
bool allFilesAlike(const std::vector<FileCalls>& files);

// Makes the recorded calls again, straight to the system, for a file that moves from
// oldName to newName in the folder that `dirfd` holds open. Results are ignored, as the
// rename run ignores them.
void replayCalls(const FileCalls& calls, int dirfd, const char* folder, const char* oldName,
                 const char* newName);

// "stat(folder), fstatat(old), getxattrat(old), renameat2(old)": the calls of one file.
std::string callNames(const FileCalls& calls);

}  // namespace bastrel::bench
