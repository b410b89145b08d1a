#include "platform/linux/drive_source.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "selection/folder_paths.h"

namespace bastrel {

namespace {

using namespace std::string_view_literals;

constexpr std::array pseudoFileSystems = {
    "proc"sv,        "sysfs"sv,      "tmpfs"sv,         "devtmpfs"sv,
    "devpts"sv,      "cgroup"sv,     "cgroup2"sv,       "securityfs"sv,
    "debugfs"sv,     "tracefs"sv,    "pstore"sv,        "bpf"sv,
    "configfs"sv,    "fusectl"sv,    "mqueue"sv,        "hugetlbfs"sv,
    "binfmt_misc"sv, "efivarfs"sv,   "rpc_pipefs"sv,    "nsfs"sv,
    "ramfs"sv,       "rootfs"sv,     "squashfs"sv,      "overlay"sv,
    "aufs"sv,        "selinuxfs"sv,  "nfsd"sv,          "fuse.gvfsd-fuse"sv,
    "fuse.portal"sv, "fuse.lxcfs"sv, "fuse.snapfuse"sv, "fuse.xdg-document-portal"sv,
};

// Places that hold the system's own mounts, not the user's storage.
constexpr std::array systemPlaces = {
    "/proc"sv,
    "/sys"sv,
    "/dev"sv,
    "/run"sv,
    "/boot/efi"sv,
    "/efi"sv,
    "/snap"sv,
    "/var/lib/snapd"sv,
    "/var/lib/docker"sv,
    "/var/lib/containers"sv,
    "/etc"sv,
};

// Removable media are mounted below /run/media, which is a system place otherwise.
constexpr std::string_view mediaUnderRun = "/run/media";

struct Mount {
    std::string device;      // major:minor
    std::string root;        // the part of the file system that is mounted
    std::string mountPoint;  // where it is mounted
    std::string type;
};

// Whether path is folder or lies below it, by whole components; both start with "/".
bool liesWithin(std::string_view path, std::string_view folder) {
    if (folder == "/") {
        return true;
    }
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// Mount tables write blank, tab, newline and backslash as \ and three octal digits.
std::string unescaped(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            text.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                             (field[i + 3] - '0')));
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

std::optional<Mount> parsedLine(const std::string& line) {
    std::istringstream fields(line);
    const std::vector<std::string> words{std::istream_iterator<std::string>(fields),
                                         std::istream_iterator<std::string>()};
    // id, parent, major:minor, root, mount point, options, optional fields, "-", type, ...
    const auto separator = std::find(words.begin() + std::min<std::size_t>(words.size(), 6),
                                     words.end(), std::string("-"));
    if (words.size() < 6 || separator == words.end() || separator + 1 == words.end()) {
        return std::nullopt;
    }
    return Mount{words[2], unescaped(words[3]), unescaped(words[4]), *(separator + 1)};
}

bool isStorage(const Mount& mount) {
    if (std::find(pseudoFileSystems.begin(), pseudoFileSystems.end(), mount.type) !=
        pseudoFileSystems.end()) {
        return false;
    }
    if (liesWithin(mount.mountPoint, mediaUnderRun)) {
        return mount.mountPoint != mediaUnderRun;
    }
    return std::none_of(systemPlaces.begin(), systemPlaces.end(), [&](std::string_view place) {
        return liesWithin(mount.mountPoint, place);
    });
}

// A second mount of something that another storage mount already shows: the same file
// system, and its mounted part lies within the other's (the earlier one wins a tie).
bool isSecondMount(const std::vector<Mount>& mounts, std::size_t index) {
    const Mount& mount = mounts[index];
    for (std::size_t other = 0; other < mounts.size(); ++other) {
        if (other == index || mounts[other].device != mount.device ||
            !liesWithin(mount.root, mounts[other].root)) {
            continue;
        }
        if (mounts[other].root != mount.root || other < index) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::filesystem::path> drivesOfMountTable(std::string_view mountInfo) {
    std::vector<Mount> storage;
    std::istringstream lines{std::string(mountInfo)};
    for (std::string line; std::getline(lines, line);) {
        if (const auto mount = parsedLine(line); mount && isStorage(*mount)) {
            storage.push_back(*mount);
        }
    }
    std::vector<std::filesystem::path> drives{"/"};
    for (std::size_t i = 0; i < storage.size(); ++i) {
        const std::filesystem::path mountPoint = normalFolderPath(storage[i].mountPoint);
        if (!isSecondMount(storage, i) &&
            std::find(drives.begin(), drives.end(), mountPoint) == drives.end()) {
            drives.push_back(mountPoint);
        }
    }
    return drives;
}

std::vector<std::filesystem::path> MountedDrives::drives() {
    std::ifstream table("/proc/self/mountinfo");
    const std::string text{std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()};
    return drivesOfMountTable(text);
}

}  // namespace bastrel
