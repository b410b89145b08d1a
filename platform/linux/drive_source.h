#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace bastrel {

// Where the drive list and the folder list learn which drives the machine has.
class DriveSource {
public:
    virtual ~DriveSource();
    // The mount points of the drives, asked anew whenever the lists need them.
    virtual std::vector<std::filesystem::path> drives() = 0;
};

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
