#include "recorded_calls.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace bastrel::bench {

void RecordingSystemCalls::beginFile(std::string oldPath, std::string newPath) {
    oldPath_ = std::move(oldPath);
    newPath_ = std::move(newPath);
    files_.emplace_back();
}

RecordedCall::Path RecordingSystemCalls::which(const char* path) const {
    if (path == nullptr) {
        return RecordedCall::Path::none;
    }
    if (path == oldPath_) {
        return RecordedCall::Path::oldPath;
    }
    return path == newPath_ ? RecordedCall::Path::newPath : RecordedCall::Path::other;
}

// Written before the real call is made, so that its errno reaches the adapter unchanged.
RecordedCall& RecordingSystemCalls::record(RecordedCall::Kind kind, const char* first,
                                           const char* second) {
    if (files_.empty()) {
        files_.emplace_back();
    }
    return files_.back().emplace_back(kind, which(first), which(second));
}

int RecordingSystemCalls::renameNoReplace(const char* from, const char* to) {
    record(RecordedCall::Kind::renameNoReplace, from, to);
    return LinuxSystemCalls::renameNoReplace(from, to);
}

int RecordingSystemCalls::link(const char* from, const char* to) {
    record(RecordedCall::Kind::link, from, to);
    return LinuxSystemCalls::link(from, to);
}

int RecordingSystemCalls::unlink(const char* path) {
    record(RecordedCall::Kind::unlink, path);
    return LinuxSystemCalls::unlink(path);
}

int RecordingSystemCalls::stat(const char* path, struct ::stat* result) {
    record(RecordedCall::Kind::stat, path);
    return LinuxSystemCalls::stat(path, result);
}

int RecordingSystemCalls::statfs(const char* path, struct ::statfs* result) {
    record(RecordedCall::Kind::statfs, path);
    return LinuxSystemCalls::statfs(path, result);
}

int RecordingSystemCalls::chmod(const char* path, mode_t mode) {
    record(RecordedCall::Kind::chmod, path).mode = mode;
    return LinuxSystemCalls::chmod(path, mode);
}

ssize_t RecordingSystemCalls::getxattr(const char* path, const char* name, void* value,
                                       std::size_t size) {
    RecordedCall& call = record(RecordedCall::Kind::getxattr, path);
    call.name = name;
    call.size = value == nullptr ? 0 : size;
    return LinuxSystemCalls::getxattr(path, name, value, size);
}

int RecordingSystemCalls::setxattr(const char* path, const char* name, const void* value,
                                   std::size_t size) {
    RecordedCall& call = record(RecordedCall::Kind::setxattr, path);
    call.name = name;
    call.value.assign(static_cast<const char*>(value), size);
    return LinuxSystemCalls::setxattr(path, name, value, size);
}

int RecordingSystemCalls::removexattr(const char* path, const char* name) {
    record(RecordedCall::Kind::removexattr, path).name = name;
    return LinuxSystemCalls::removexattr(path, name);
}

int RecordingSystemCalls::open(const char* path, int flags) {
    record(RecordedCall::Kind::open, path).flags = flags;
    return LinuxSystemCalls::open(path, flags);
}

int RecordingSystemCalls::close(int fd) {
    record(RecordedCall::Kind::close);
    return LinuxSystemCalls::close(fd);
}

int RecordingSystemCalls::ioctl(int fd, unsigned long request, void* argument) {
    record(RecordedCall::Kind::ioctl).request = request;
    return LinuxSystemCalls::ioctl(fd, request, argument);
}

bool allFilesAlike(const std::vector<FileCalls>& files) {
    const auto alike = [](const RecordedCall& a, const RecordedCall& b) {
        return a.kind == b.kind && a.first == b.first && a.second == b.second && a.mode == b.mode &&
               a.name == b.name && a.value == b.value;
    };
    for (const FileCalls& file : files) {
        if (!std::equal(file.begin(), file.end(), files.front().begin(), files.front().end(),
                        alike)) {
            return false;
        }
    }
    return true;
}

namespace {

const char* pathOf(RecordedCall::Path path, const char* oldPath, const char* newPath) {
    return path == RecordedCall::Path::newPath ? newPath : oldPath;
}

}  // namespace

void replayCalls(const FileCalls& calls, const char* oldPath, const char* newPath) {
    static std::array<char, 65536> buffer;
    int fd = -1;
    for (const RecordedCall& call : calls) {
        const char* first = pathOf(call.first, oldPath, newPath);
        const char* second = pathOf(call.second, oldPath, newPath);
        switch (call.kind) {
            case RecordedCall::Kind::renameNoReplace:
                ::renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_NOREPLACE);
                break;
            case RecordedCall::Kind::link:
                ::link(first, second);
                break;
            case RecordedCall::Kind::unlink:
                ::unlink(first);
                break;
            case RecordedCall::Kind::stat: {
                struct ::stat status {};
                ::stat(first, &status);
                break;
            }
            case RecordedCall::Kind::statfs: {
                struct ::statfs info {};
                ::statfs(first, &info);
                break;
            }
            case RecordedCall::Kind::chmod:
                ::chmod(first, call.mode);
                break;
            case RecordedCall::Kind::getxattr:
                ::getxattr(first, call.name.c_str(), call.size == 0 ? nullptr : buffer.data(),
                           std::min(call.size, buffer.size()));
                break;
            case RecordedCall::Kind::setxattr:
                ::setxattr(first, call.name.c_str(), call.value.data(), call.value.size(), 0);
                break;
            case RecordedCall::Kind::removexattr:
                ::removexattr(first, call.name.c_str());
                break;
            case RecordedCall::Kind::open:
                fd = ::open(first, call.flags);
                break;
            case RecordedCall::Kind::close:
                ::close(fd);
                break;
            case RecordedCall::Kind::ioctl: {
                std::uint32_t argument = 0;
                ::ioctl(fd, call.request, &argument);
                break;
            }
        }
    }
}

std::string callNames(const FileCalls& calls) {
    static constexpr std::array names = {"renameat2",   "link",  "unlink",   "stat",
                                         "statfs",      "chmod", "getxattr", "setxattr",
                                         "removexattr", "open",  "close",    "ioctl"};
    std::string text;
    for (const RecordedCall& call : calls) {
        if (!text.empty()) {
            text += ", ";
        }
        text += names[static_cast<std::size_t>(call.kind)];
        if (call.first == RecordedCall::Path::oldPath) {
            text += "(old)";
        } else if (call.first == RecordedCall::Path::newPath) {
            text += "(new)";
        } else if (call.first == RecordedCall::Path::other) {
            text += "(other)";
        }
    }
    return text;
}

}  // namespace bastrel::bench
