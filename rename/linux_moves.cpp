#include "linux_moves.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace bastrel {

namespace {

std::error_code errnoCode(int error) {
    return {error, std::generic_category()};
}

// The file system does not know the no-replace flag of renameat2().
bool lacksNoReplaceFlag(int error) {
    return error == EINVAL;
}

// Link the new name, then remove the old one; a link fails where the name is taken.
std::error_code moveByLink(LinuxSystemCalls& calls, int dirfd, const char* from, const char* to) {
    if (calls.linkat(dirfd, from, to) != 0) {
        return errnoCode(errno);
    }
    if (calls.unlinkat(dirfd, from) != 0) {
        const int error = errno;
        calls.unlinkat(dirfd, to);
        return errnoCode(error);
    }
    return {};
}

std::error_code moveOnce(LinuxSystemCalls& calls, int dirfd, const char* from, const char* to) {
    if (calls.renameat2(dirfd, from, to, RENAME_NOREPLACE) == 0) {
        return {};
    }
    const int error = errno;
    if (lacksNoReplaceFlag(error)) {
        return moveByLink(calls, dirfd, from, to);
    }
    return errnoCode(error);
}

// Both names are one directory entry: what a case-insensitive file system shows for two
// spellings of one name. A file with several hard links is excluded, as two of its names
// share the inode without being one entry.
bool isSameEntry(LinuxSystemCalls& calls, int dirfd, const char* first, const char* second) {
    struct ::stat a {};
    struct ::stat b {};
    if (calls.fstatat(dirfd, first, &a, AT_SYMLINK_NOFOLLOW) != 0 ||
        calls.fstatat(dirfd, second, &b, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_nlink == 1 && b.st_nlink == 1;
}

// Changes only the spelling of a name, through a temporary name in the same folder.
std::error_code moveThroughTemporaryName(LinuxSystemCalls& calls, int dirfd, const char* from,
                                         const char* to) {
    constexpr int attempts = 100;
    const std::string pid = std::to_string(::getpid());
    for (int n = 0; n < attempts; ++n) {
        const std::string temporary = ".bastrel-" + pid + "-" + std::to_string(n) + ".tmp";
        const std::error_code toTemporary = moveOnce(calls, dirfd, from, temporary.c_str());
        if (toTemporary == std::errc::file_exists) {
            continue;
        }
        if (toTemporary) {
            return toTemporary;
        }
        const std::error_code toNew = moveOnce(calls, dirfd, temporary.c_str(), to);
        if (toNew) {
            moveOnce(calls, dirfd, temporary.c_str(), from);
        }
        return toNew;
    }
    return errnoCode(EEXIST);
}

}  // namespace

std::error_code moveEntryNoReplace(LinuxSystemCalls& calls, int dirfd, const std::string& from,
                                   const std::string& to) {
    if (from == to) {
        return {};
    }
    std::error_code error = moveOnce(calls, dirfd, from.c_str(), to.c_str());
    if (error == std::errc::file_exists && isSameEntry(calls, dirfd, from.c_str(), to.c_str())) {
        error = moveThroughTemporaryName(calls, dirfd, from.c_str(), to.c_str());
    }
    return error;
}

}  // namespace bastrel
