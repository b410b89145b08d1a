#include "recorded_calls.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace bastrel::bench {

using Kind = RecordedCall::Kind;
using Name = RecordedCall::Name;

void RecordingSystemCalls::beginFile(std::string oldName, std::string newName) {
    oldName_ = std::move(oldName);
    newName_ = std::move(newName);
    files_.emplace_back();
}

Name RecordingSystemCalls::which(const char* name) const {
    if (name == nullptr) {
        return Name::none;
    }
    const std::string_view text = name;
    if (text == oldName_) {
        return Name::oldName;
    }
    if (text == newName_) {
        return Name::newName;
    }
    if (text == folder_) {
        return Name::folder;
    }
    return text.starts_with("/proc/self/fd/") ? Name::entry : Name::other;
}

Name RecordingSystemCalls::descriptor(int fd) const {
    return fd == folderFd_ ? Name::folder : Name::entry;
}

// Written before the real call is made, so that its errno reaches the adapter unchanged.
RecordedCall& RecordingSystemCalls::record(Kind kind, Name first, Name second) {
    if (files_.empty()) {
        files_.emplace_back();
    }
    return files_.back().emplace_back(kind, first, second);
}

int RecordingSystemCalls::openat(int dirfd, const char* name, int flags, mode_t mode) {
    RecordedCall& call = record(Kind::openat, which(name));
    call.flags = flags;
    call.mode = mode;
    const int fd = LinuxSystemCalls::openat(dirfd, name, flags, mode);
    if (dirfd == AT_FDCWD && name == folder_) {
        folderFd_ = fd;
    }
    return fd;
}

int RecordingSystemCalls::close(int fd) {
    record(Kind::close, descriptor(fd));
    return LinuxSystemCalls::close(fd);
}

int RecordingSystemCalls::fstat(int fd, struct ::stat* result) {
    record(Kind::fstat, descriptor(fd));
    return LinuxSystemCalls::fstat(fd, result);
}

int RecordingSystemCalls::fstatat(int dirfd, const char* name, struct ::stat* result, int flags) {
    record(Kind::fstatat, which(name)).flags = flags;
    return LinuxSystemCalls::fstatat(dirfd, name, result, flags);
}

int RecordingSystemCalls::fstatfs(int fd, struct ::statfs* result) {
    record(Kind::fstatfs, descriptor(fd));
    return LinuxSystemCalls::fstatfs(fd, result);
}

int RecordingSystemCalls::stat(const char* path, struct ::stat* result) {
    record(Kind::stat, which(path));
    return LinuxSystemCalls::stat(path, result);
}

int RecordingSystemCalls::statfs(const char* path, struct ::statfs* result) {
    record(Kind::statfs, which(path));
    return LinuxSystemCalls::statfs(path, result);
}

int RecordingSystemCalls::renameat2(int dirfd, const char* from, const char* to,
                                    unsigned int flags) {
    record(Kind::renameat2, which(from), which(to)).flags = static_cast<int>(flags);
    return LinuxSystemCalls::renameat2(dirfd, from, to, flags);
}

int RecordingSystemCalls::renameat(int dirfd, const char* from, const char* to) {
    record(Kind::renameat, which(from), which(to));
    return LinuxSystemCalls::renameat(dirfd, from, to);
}

int RecordingSystemCalls::linkat(int dirfd, const char* from, const char* to) {
    record(Kind::linkat, which(from), which(to));
    return LinuxSystemCalls::linkat(dirfd, from, to);
}

int RecordingSystemCalls::unlinkat(int dirfd, const char* name) {
    record(Kind::unlinkat, which(name));
    return LinuxSystemCalls::unlinkat(dirfd, name);
}

ssize_t RecordingSystemCalls::getxattrat(int dirfd, const char* name, const char* attribute,
                                         void* value, std::size_t size) {
    RecordedCall& call = record(Kind::getxattrat, which(name));
    call.attribute = attribute;
    call.size = value == nullptr ? 0 : size;
    return LinuxSystemCalls::getxattrat(dirfd, name, attribute, value, size);
}

ssize_t RecordingSystemCalls::lgetxattr(const char* path, const char* attribute, void* value,
                                        std::size_t size) {
    RecordedCall& call = record(Kind::lgetxattr, which(path));
    call.attribute = attribute;
    call.size = value == nullptr ? 0 : size;
    return LinuxSystemCalls::lgetxattr(path, attribute, value, size);
}

int RecordingSystemCalls::chmod(const char* path, mode_t mode) {
    record(Kind::chmod, which(path)).mode = mode;
    return LinuxSystemCalls::chmod(path, mode);
}

int RecordingSystemCalls::setxattr(const char* path, const char* attribute, const void* value,
                                   std::size_t size) {
    RecordedCall& call = record(Kind::setxattr, which(path));
    call.attribute = attribute;
    call.value.assign(static_cast<const char*>(value), size);
    return LinuxSystemCalls::setxattr(path, attribute, value, size);
}

int RecordingSystemCalls::removexattr(const char* path, const char* attribute) {
    record(Kind::removexattr, which(path)).attribute = attribute;
    return LinuxSystemCalls::removexattr(path, attribute);
}

int RecordingSystemCalls::ioctl(int fd, unsigned long request, void* argument) {
    record(Kind::ioctl, descriptor(fd)).request = request;
    return LinuxSystemCalls::ioctl(fd, request, argument);
}

bool allFilesAlike(const std::vector<FileCalls>& files) {
    const auto alike = [](const RecordedCall& a, const RecordedCall& b) {
        return a.kind == b.kind && a.first == b.first && a.second == b.second &&
               a.flags == b.flags && a.mode == b.mode && a.attribute == b.attribute &&
               a.value == b.value;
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

struct Replay {
    int dirfd;
    const char* folder;
    const char* oldName;
    const char* newName;
    int entryFd = -1;
    std::string entryPath;

    const char* name(Name which) const {
        switch (which) {
            case Name::newName:
                return newName;
            case Name::folder:
                return folder;
            case Name::entry:
                return entryPath.c_str();
            default:
                return oldName;
        }
    }
    int fd(Name which) const { return which == Name::folder ? dirfd : entryFd; }
};

}  // namespace

void replayCalls(const FileCalls& calls, int dirfd, const char* folder, const char* oldName,
                 const char* newName) {
    static std::array<char, 65536> buffer;
    LinuxSystemCalls& system = realSystemCalls();
    Replay at{dirfd, folder, oldName, newName, -1, {}};
    for (const RecordedCall& call : calls) {
        struct ::stat status {};
        struct ::statfs info {};
        void* value = call.size == 0 ? nullptr : buffer.data();
        const std::size_t size = std::min(call.size, buffer.size());
        switch (call.kind) {
            case Kind::openat:
                at.entryFd = system.openat(call.first == Name::folder ? AT_FDCWD : dirfd,
                                           at.name(call.first), call.flags, call.mode);
                at.entryPath = "/proc/self/fd/" + std::to_string(at.entryFd);
                break;
            case Kind::close:
                system.close(at.fd(call.first));
                break;
            case Kind::fstat:
                system.fstat(at.fd(call.first), &status);
                break;
            case Kind::fstatat:
                system.fstatat(dirfd, at.name(call.first), &status, call.flags);
                break;
            case Kind::fstatfs:
                system.fstatfs(at.fd(call.first), &info);
                break;
            case Kind::stat:
                system.stat(at.name(call.first), &status);
                break;
            case Kind::statfs:
                system.statfs(at.name(call.first), &info);
                break;
            case Kind::renameat2:
                system.renameat2(dirfd, at.name(call.first), at.name(call.second),
                                 static_cast<unsigned int>(call.flags));
                break;
            case Kind::renameat:
                system.renameat(dirfd, at.name(call.first), at.name(call.second));
                break;
            case Kind::linkat:
                system.linkat(dirfd, at.name(call.first), at.name(call.second));
                break;
            case Kind::unlinkat:
                system.unlinkat(dirfd, at.name(call.first));
                break;
            case Kind::getxattrat:
                system.getxattrat(dirfd, at.name(call.first), call.attribute.c_str(), value, size);
                break;
            case Kind::lgetxattr:
                system.lgetxattr(at.name(call.first), call.attribute.c_str(), value, size);
                break;
            case Kind::chmod:
                system.chmod(at.name(call.first), call.mode);
                break;
            case Kind::setxattr:
                system.setxattr(at.name(call.first), call.attribute.c_str(), call.value.data(),
                                call.value.size());
                break;
            case Kind::removexattr:
                system.removexattr(at.name(call.first), call.attribute.c_str());
                break;
            case Kind::ioctl: {
                std::uint32_t argument = 0;
                system.ioctl(at.fd(call.first), call.request, &argument);
                break;
            }
        }
    }
}

std::string callNames(const FileCalls& calls) {
    static constexpr std::array kinds = {
        "openat",    "close",     "fstat",    "fstatat",     "fstatfs",  "stat",
        "statfs",    "renameat2", "renameat", "linkat",      "unlinkat", "getxattrat",
        "lgetxattr", "chmod",     "setxattr", "removexattr", "ioctl"};
    static constexpr std::array names = {"", "(old)", "(new)", "(folder)", "(entry)", "(other)"};
    std::string text;
    for (const RecordedCall& call : calls) {
        if (!text.empty()) {
            text += ", ";
        }
        text += kinds[static_cast<std::size_t>(call.kind)];
        text += names[static_cast<std::size_t>(call.first)];
    }
    return text;
}

}  // namespace bastrel::bench
