#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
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

#include "immutable_flag.h"

namespace bastrel::testing {

// What a test can see of one file, read straight from the system.
struct FileState {
    std::string content;  // "<folder>" for a folder, "-> target" for a link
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

// A fresh folder below the temporary folder with real files; it can hold a small tmpfs of
// its own and immutable files, and undoes both before it is removed.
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
