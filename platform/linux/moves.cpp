#include "platform/linux/moves.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "rename/file_system.h"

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

FileIdentity identityOf(const struct ::stat& status) {
    return {status.st_dev, status.st_ino};
}

// What is under a name at one moment.
struct Seen {
    bool found = false;   // an entry, described by status
    bool absent = false;  // the system answered that there is none
    int error = 0;        // why there is no status
    struct ::stat status {};

    bool is(const FileIdentity& file) const { return found && identityOf(status) == file; }
};

// The same file as far as everything but the inode number tells: what a FUSE file system
// that numbers each spelling of a name on its own shows for two spellings of one entry.
bool sameStatus(const struct ::stat& a, const struct ::stat& b) {
    return a.st_dev == b.st_dev && a.st_mode == b.st_mode && a.st_nlink == 1 && b.st_nlink == 1 &&
           a.st_size == b.st_size && a.st_uid == b.st_uid && a.st_gid == b.st_gid &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A name in the folder that this process makes for its own moves.
std::string temporaryName() {
    static std::atomic<unsigned> next{0};
    return ".bastrel-" + std::to_string(::getpid()) + "-" + std::to_string(next++) + ".tmp";
}

// One move and what it takes to make it safely where the file system lacks the flag, lies
// about what it did, or another program works in the folder at the same time. Nothing is
// looked at twice where the first call answers success.
class Mover {
public:
    Mover(LinuxSystemCalls& calls, int dirfd) : calls_(calls), dirfd_(dirfd) {}

    std::error_code move(const char* from, const char* to, const FileIdentity* known) {
        std::error_code error = moveOnce(from, to, known);
        if (error == std::errc::file_exists && isOneEntry(from, to)) {
            error = moveThroughTemporaryName(from, to, known);
        }
        return error;
    }

private:
    Seen look(const char* name) {
        Seen seen;
        if (calls_.fstatat(dirfd_, name, &seen.status, AT_SYMLINK_NOFOLLOW) == 0) {
            seen.found = true;
        } else {
            seen.error = errno;
            seen.absent = seen.error == ENOENT;
        }
        return seen;
    }

    std::error_code moveOnce(const char* from, const char* to, const FileIdentity* known) {
        if (calls_.renameat2(dirfd_, from, to, RENAME_NOREPLACE) == 0) {
            return {};
        }
        const int error = errno;
        if (lacksNoReplaceFlag(error)) {
            return moveWithoutFlag(from, to, known);
        }
        return known != nullptr && renamed(from, to, *known) ? std::error_code{} : errnoCode(error);
    }

    // After a rename that answered an error: it took effect where the file is under the
    // new name and not under the old one.
    bool renamed(const char* from, const char* to, const FileIdentity& file) {
        if (!look(to).is(file)) {
            return false;
        }
        const Seen old = look(from);
        return old.absent || (old.found && !old.is(file));
    }

    std::error_code moveWithoutFlag(const char* from, const char* to, const FileIdentity* known) {
        const Seen old = look(from);
        if (!old.found) {
            return errnoCode(old.error);
        }
        if (known != nullptr && !old.is(*known)) {
            return FileError::entryChanged;
        }
        if (S_ISDIR(old.status.st_mode)) {
            return FileError::folderEntry;
        }
        if (!S_ISREG(old.status.st_mode) && !S_ISLNK(old.status.st_mode)) {
            return FileError::specialEntry;
        }
        if (look(to).found) {
            return errnoCode(EEXIST);
        }
        return moveByLink(from, to, identityOf(old.status));
    }

    // Links the new name, then takes the old one away by renaming it to a name of our own,
    // which catches whatever is under it at that moment: a version that another program
    // saved under the old name meanwhile goes back there, and only a name proved to be
    // this file's second one is removed.
    std::error_code moveByLink(const char* from, const char* to, const FileIdentity& file) {
        if (calls_.linkat(dirfd_, from, to) != 0) {
            const int error = errno;
            if (lacksHardLinks(error)) {
                return moveOverPlaceholder(from, to, file);
            }
            if (!look(to).is(file)) {
                return errnoCode(error);
            }
        } else if (!look(to).is(file)) {
            // Another file took the old name between the look and the link, or the new
            // name since: what was linked is not this file.
            removeSecondName(to, from);
            return FileError::entryChanged;
        }
        const std::string aside = freeTemporaryName();
        if (calls_.renameat(dirfd_, from, aside.c_str()) != 0) {
            const int error = errno;
            if (!look(aside.c_str()).found) {
                const Seen old = look(from);
                if (old.is(file)) {
                    // The file keeps its old name: the new one goes again.
                    removeSecondName(to, from);
                    return errnoCode(error);
                }
                if (!old.found && !old.absent) {
                    return errnoCode(error);
                }
                return old.found ? make_error_code(FileError::oldNameRetaken) : std::error_code{};
            }
        }
        return settleAside(from, to, aside.c_str(), file);
    }

    // What was under the old name now is under `aside`.
    std::error_code settleAside(const char* from, const char* to, const char* aside,
                                const FileIdentity& file) {
        const Seen moved = look(aside);
        if (moved.is(file)) {
            if (look(to).is(file)) {
                return removeName(aside) ? std::error_code{} : FileError::temporaryNameLeft;
            }
            // The new name was taken from the file meanwhile: its old one is given back.
            return giveName(aside, from, file) ? FileError::entryChanged
                                               : FileError::leftUnderTemporaryName;
        }
        if (!moved.found) {
            return look(to).is(file) ? std::error_code{} : FileError::fileNotFound;
        }
        // Another program had saved a file under the old name: it goes back there.
        return giveName(aside, from, identityOf(moved.status)) ? FileError::oldNameRetaken
                                                               : FileError::leftUnderTemporaryName;
    }

    // Gives the file under `temporary` the name `name` without replacing anything, then
    // takes the temporary name away; false when the file could not get the name.
    bool giveName(const char* temporary, const char* name, const FileIdentity& file) {
        calls_.linkat(dirfd_, temporary, name);  // what it did is looked at, not its answer
        if (!look(name).is(file)) {
            return false;
        }
        removeName(temporary);
        return true;
    }

    // Removes a name that the caller has just proved to be a second name of a file;
    // true once it is gone, whatever the answer.
    bool removeName(const char* name) {
        return calls_.unlinkat(dirfd_, name) == 0 || look(name).absent;
    }

    // Removes `extra` where it and `keeper` are provably one file, which keeps `keeper`.
    void removeSecondName(const char* extra, const char* keeper) {
        const Seen second = look(extra);
        const Seen first = look(keeper);
        if (second.found && first.found && identityOf(second.status) == identityOf(first.status)) {
            removeName(extra);
        }
    }

    std::string freeTemporaryName() {
        constexpr int attempts = 100;
        std::string name = temporaryName();
        for (int n = 1; n < attempts && !look(name.c_str()).absent; ++n) {
            name = temporaryName();
        }
        return name;
    }

    // The new name is reserved by an empty file of our own, and the plain rename replaces
    // only that one. Its descriptor stays open until the end, so that its inode number
    // cannot go to another file: the placeholder is removed only while the name still is
    // that empty file.
    std::error_code moveOverPlaceholder(const char* from, const char* to,
                                        const FileIdentity& file) {
        const int placeholder =
            calls_.openat(dirfd_, to, O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600);
        if (placeholder < 0) {
            const int error = errno;
            if (isPlainCondition(error)) {
                return errnoCode(error);
            }
            return FileError::noReplaceUnsupported;
        }
        std::error_code result;
        struct ::stat made {};
        if (calls_.fstat(placeholder, &made) != 0) {
            result = errnoCode(errno);
        } else if (calls_.renameat(dirfd_, from, to) != 0) {
            const int error = errno;
            if (!renamed(from, to, file)) {
                removePlaceholder(to, identityOf(made));
                result = failedRename(error, from, file);
            }
        }
        calls_.close(placeholder);
        return result;
    }

    void removePlaceholder(const char* name, const FileIdentity& placeholder) {
        const Seen there = look(name);
        if (there.is(placeholder) && S_ISREG(there.status.st_mode) && there.status.st_size == 0) {
            calls_.unlinkat(dirfd_, name);
        }
    }

    // What a plain rename over the placeholder that did not take effect tells.
    std::error_code failedRename(int error, const char* from, const FileIdentity& file) {
        const Seen old = look(from);
        if (!old.is(file) && (old.absent || old.found)) {
            return FileError::fileNotFound;
        }
        if (error == ENOENT || error == EIO || isPlainCondition(error)) {
            return errnoCode(error);
        }
        return FileError::noReplaceUnsupported;
    }

    // Both names are one directory entry: what a case-insensitive file system shows for two
    // spellings of one name. A file with several hard links is excluded, as two of its names
    // share the inode without being one entry. Where the inode numbers differ, the status
    // must agree in all else and the folder must list only the old spelling.
    bool isOneEntry(const char* from, const char* to) {
        const Seen a = look(from);
        const Seen b = look(to);
        if (!a.found || !b.found) {
            return false;
        }
        if (identityOf(a.status) == identityOf(b.status)) {
            return a.status.st_nlink == 1 && b.status.st_nlink == 1;
        }
        return sameStatus(a.status, b.status) && folderListsOnly(from, to);
    }

    bool folderListsOnly(const char* listed, const char* unlisted) {
        const int fd = calls_.openat(dirfd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        DIR* folder = ::fdopendir(fd);
        if (folder == nullptr) {
            calls_.close(fd);
            return false;
        }
        bool hasListed = false;
        bool hasUnlisted = false;
        while (const ::dirent* entry = ::readdir(folder)) {
            hasListed = hasListed || std::strcmp(entry->d_name, listed) == 0;
            hasUnlisted = hasUnlisted || std::strcmp(entry->d_name, unlisted) == 0;
        }
        ::closedir(folder);
        return hasListed && !hasUnlisted;
    }

    // Changes only the spelling of a name, through a temporary name in the same folder.
    std::error_code moveThroughTemporaryName(const char* from, const char* to,
                                             const FileIdentity* known) {
        constexpr int attempts = 100;
        for (int n = 0; n < attempts; ++n) {
            const std::string temporary = temporaryName();
            const std::error_code toTemporary = moveOnce(from, temporary.c_str(), known);
            if (toTemporary == std::errc::file_exists) {
                continue;
            }
            if (toTemporary) {
                return toTemporary;
            }
            const std::error_code toNew = moveOnce(temporary.c_str(), to, known);
            if (!toNew) {
                return {};
            }
            if (moveOnce(temporary.c_str(), from, known)) {
                return FileError::leftUnderTemporaryName;
            }
            return toNew;
        }
        return errnoCode(EEXIST);
    }

    LinuxSystemCalls& calls_;
    int dirfd_;
};

}  // namespace

std::error_code moveEntryNoReplace(LinuxSystemCalls& calls, int dirfd, const std::string& from,
                                   const std::string& to, const FileIdentity* known) {
    if (from == to) {
        return {};
    }
    return Mover(calls, dirfd).move(from.c_str(), to.c_str(), known);
}

}  // namespace bastrel
