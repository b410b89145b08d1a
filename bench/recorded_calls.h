#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "linux_file_system.h"

namespace bastrel::bench {

// One system call that the Linux adapter made for one file of a run, with its path
// arguments told as the file's old or new path, so that it can be made again on others.
struct RecordedCall {
    enum class Kind {
        renameNoReplace,
        link,
        unlink,
        stat,
        statfs,
        chmod,
        getxattr,
        setxattr,
        removexattr,
        open,
        close,
        ioctl
    };
    enum class Path { none, oldPath, newPath, other };

    RecordedCall(Kind kind, Path first, Path second) : kind(kind), first(first), second(second) {}

    Kind kind;
    Path first;
    Path second;
    mode_t mode = 0;            // chmod
    int flags = 0;              // open
    unsigned long request = 0;  // ioctl
    std::string name;           // the attribute of the xattr calls
    std::string value;          // setxattr
    std::size_t size = 0;       // getxattr
};

using FileCalls = std::vector<RecordedCall>;

// The real system calls, written down file by file.
class RecordingSystemCalls : public LinuxSystemCalls {
public:
    // The calls from here on belong to the file that moves from oldPath to newPath.
    void beginFile(std::string oldPath, std::string newPath);
    const std::vector<FileCalls>& files() const { return files_; }

    int renameNoReplace(const char* from, const char* to) override;
    int link(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int stat(const char* path, struct ::stat* result) override;
    int statfs(const char* path, struct ::statfs* result) override;
    int chmod(const char* path, mode_t mode) override;
    ssize_t getxattr(const char* path, const char* name, void* value, std::size_t size) override;
    int setxattr(const char* path, const char* name, const void* value, std::size_t size) override;
    int removexattr(const char* path, const char* name) override;
    int open(const char* path, int flags) override;
    int close(int fd) override;
    int ioctl(int fd, unsigned long request, void* argument) override;

private:
    RecordedCall& record(RecordedCall::Kind kind, const char* first = nullptr,
                         const char* second = nullptr);
    RecordedCall::Path which(const char* path) const;

    std::string oldPath_;
    std::string newPath_;
    std::vector<FileCalls> files_;
};

// True when every file got the same calls on the same kinds of path.
bool allFilesAlike(const std::vector<FileCalls>& files);

// Makes the recorded calls again, straight to the system, for a file that moves from
// oldPath to newPath. Results are ignored, as the rename run ignores them.
void replayCalls(const FileCalls& calls, const char* oldPath, const char* newPath);

// "stat, getxattr, renameat2": the calls of one file by their names.
std::string callNames(const FileCalls& calls);

}  // namespace bastrel::bench
