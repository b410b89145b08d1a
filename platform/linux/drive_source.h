#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "selection/drives.h"

namespace bastrel {

// The drives mounted on this machine now, from /proc/self/mountinfo.
class MountedDrives : public DriveSource {
public:
    std::vector<std::filesystem::path> drives() override;
};

// The drives of a mount table in the form of /proc/self/mountinfo: "/" first, then the
// mount points of real storage (disks, removable media, network shares), each once and in
// the order of the table. Pseudo file systems, the system's own places (/proc, /sys, /dev,
// /run but for /run/media, /boot/efi, snaps, container files) and second mounts of a part
// of a file system already listed are left out.
std::vector<std::filesystem::path> drivesOfMountTable(std::string_view mountInfo);

}  // namespace bastrel
