#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/linux/immutable_flag.h"

namespace bastrel::testing {

// What a test can see of one file, read straight from the system.
struct FileState {
    // "<folder>", "<pipe>", "<socket>", "<device>" for what is not a file, "-> target" for a
    // link
    std::string content;
    mode_t mode = 0;
    std::optional<std::string> dosAttrib;  // the raw user.DOSATTRIB value

    bool operator==(const FileState&) const = default;
};

inline void PrintTo(const FileState& state, std::ostream* out) {
    *out << "{\"" << state.content << "\", 0" << std::oct << state.mode << std::dec << ", "
         << (state.dosAttrib ? "\"" + *state.dosAttrib + "\"" : std::string("no DOSATTRIB")) << "}";
}

// Every file, folder and link below a root by its relative path; links are not followed.
using Tree = std::map<std::string, FileState>;

// Of the entry itself: a link has none.
inline std::optional<std::string> dosAttribOf(const std::filesystem::path& path) {
    std::array<char, 256> buffer{};
    const ssize_t size = ::lgetxattr(path.c_str(), "user.DOSATTRIB", buffer.data(), buffer.size());
    if (size < 0) {
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(size));
}

inline Tree treeOf(const std::filesystem::path& root) {
    Tree tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        struct ::stat status {};
        if (::lstat(entry.path().c_str(), &status) != 0) {
            continue;  // gone while listing
        }
        FileState state;
        state.mode = status.st_mode & 07777;
        state.dosAttrib = dosAttribOf(entry.path());
        if (S_ISDIR(status.st_mode)) {
            state.content = "<folder>";
        } else if (S_ISFIFO(status.st_mode)) {
            state.content = "<pipe>";
        } else if (S_ISSOCK(status.st_mode)) {
            state.content = "<socket>";
        } else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
            state.content = "<device>";
        } else if (S_ISLNK(status.st_mode)) {
            state.content = "-> " + std::filesystem::read_symlink(entry.path()).native();
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            state.content.assign(std::istreambuf_iterator<char>(in), {});
        }
        tree[entry.path().lexically_relative(root).native()] = state;
    }
    return tree;
}

// What can take a file's name that is not a file.
enum class EntryKind { folder, pipe, socket, device };

// Puts an entry of the kind at the path, with a fixed mode; false with errno where refused.
inline bool makeEntry(const std::filesystem::path& path, EntryKind kind) {
    switch (kind) {
        case EntryKind::folder:
            return ::mkdir(path.c_str(), 0755) == 0 && ::chmod(path.c_str(), 0755) == 0;
        case EntryKind::pipe:
            return ::mkfifo(path.c_str(), 0644) == 0 && ::chmod(path.c_str(), 0644) == 0;
        case EntryKind::socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (path.native().size() >= sizeof address.sun_path) {
                errno = ENAMETOOLONG;
                return false;
            }
            std::strcpy(address.sun_path, path.c_str());
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool bound =
                fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (fd >= 0) {
                ::close(fd);
            }
            return bound && ::chmod(path.c_str(), 0755) == 0;
        }
        case EntryKind::device:  // what /dev/null is
            return ::mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0 &&
                   ::chmod(path.c_str(), 0644) == 0;
    }
    return false;
}

// How treeOf() shows an entry that makeEntry() made.
inline FileState stateOf(EntryKind kind) {
    switch (kind) {
        case EntryKind::folder:
            return {"<folder>", 0755, std::nullopt};
        case EntryKind::pipe:
            return {"<pipe>", 0644, std::nullopt};
        case EntryKind::socket:
            return {"<socket>", 0755, std::nullopt};
        case EntryKind::device:
            return {"<device>", 0644, std::nullopt};
    }
    return {};
}

// A fresh folder below the temporary folder with real files; it can hold a small tmpfs of
// its own, files mounted onto others and immutable files, and undoes all of them before it
// is removed.
class FaultFolder {
public:
    FaultFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bastrel-faults-XXXXXX").native();
        if (::mkdtemp(pattern.data()) != nullptr) {
            root_ = pattern;
        }
    }
    ~FaultFolder() {
        for (const auto& path : immutable_) {
            setImmutable(path, false);
        }
        for (auto mount = mounts_.rbegin(); mount != mounts_.rend(); ++mount) {
            ::umount2(mount->c_str(), MNT_DETACH);
        }
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    FaultFolder(const FaultFolder&) = delete;
    FaultFolder& operator=(const FaultFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Writes the file with its mode and user.DOSATTRIB value; false with errno where refused.
    static bool write(const std::filesystem::path& path, const FileState& state) {
        std::ofstream(path, std::ios::binary) << state.content;
        if (state.dosAttrib && ::setxattr(path.c_str(), "user.DOSATTRIB", state.dosAttrib->data(),
                                          state.dosAttrib->size(), 0) != 0) {
            return false;
        }
        return ::chmod(path.c_str(), state.mode) == 0;
    }

    // Mounts a small tmpfs on the folder; false with errno where not permitted.
    bool mountTmpfs(const std::filesystem::path& folder) {
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
            return false;
        }
        mounts_.push_back(folder);
        return true;
    }

    // Mounts the file `source` onto the file `target`; false with errno where not permitted.
    bool bindMount(const std::filesystem::path& source, const std::filesystem::path& target) {
        if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return false;
        }
        mounts_.push_back(target);
        return true;
    }

    static bool remountReadOnly(const std::filesystem::path& folder) {
        return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Sets the immutable flag (even root cannot rename the file then); false with errno
    // where the file system or the process cannot.
    bool makeImmutable(const std::filesystem::path& path) {
        if (!setImmutable(path, true)) {
            return false;
        }
        immutable_.push_back(path);
        return true;
    }

private:
    std::filesystem::path root_;
    std::vector<std::filesystem::path> mounts_;
    std::vector<std::filesystem::path> immutable_;
};

}  // namespace bastrel::testing
