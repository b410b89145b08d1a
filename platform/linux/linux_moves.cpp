#include "linux_moves.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "file_system.h"

namespace bastrel {

namespace {

std::error_code errnoCode(int error) {
    return {error, std::generic_category()};
}

// The file system does not know the no-replace flag of renameat2().
bool lacksNoReplaceFlag(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTTY;
}

// The file system has no hard links.
bool lacksHardLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS ||
           error == EXDEV || error == EMLINK;
}

// An error that tells of the name, the folder or the disk, not of what the file system
// cannot do.
bool isPlainCondition(int error) {
    return error == EEXIST || error == ENOENT || error == ENAMETOOLONG || error == EACCES ||
           error == EROFS || error == ENOSPC || error == EDQUOT;
}

// The new name is reserved by an empty file of our own that nothing else can have made,
// and the plain rename replaces only that one; the placeholder goes if the rename fails.
std::error_code moveOverPlaceholder(LinuxSystemCalls& calls, int dirfd, const char* from,
                                    const char* to) {
    const int placeholder =
        calls.openat(dirfd, to, O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600);
    if (placeholder < 0) {
        const int error = errno;
        if (isPlainCondition(error)) {
            return errnoCode(error);
        }
        return FileError::noReplaceUnsupported;
    }
    calls.close(placeholder);
    if (calls.renameat(dirfd, from, to) == 0) {
        return {};
    }
    const int error = errno;
    calls.unlinkat(dirfd, to);
    if (error == ENOENT) {
        return errnoCode(error);
    }
    return FileError::noReplaceUnsupported;
}

// Link the new name, then remove the old one; a link fails where the name is taken.
std::error_code moveByLink(LinuxSystemCalls& calls, int dirfd, const char* from, const char* to) {
    if (calls.linkat(dirfd, from, to) != 0) {
        const int error = errno;
        if (lacksHardLinks(error)) {
            return moveOverPlaceholder(calls, dirfd, from, to);
        }
        return errnoCode(error);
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
