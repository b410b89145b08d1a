#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/linux/drive_source.h"

namespace bastrel {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using Paths = std::vector<std::filesystem::path>;

// One mount table line with the given device, root, mount point, type and source.
std::string mountLine(int id, const std::string& device, const std::string& root,
                      const std::string& mountPoint, const std::string& type,
                      const std::string& source = "/dev/sdz1") {
    return std::to_string(id) + " 1 " + device + " " + root + " " + mountPoint +
           " rw,relatime shared:1 - " + type + " " + source + " rw\n";
}

struct MountCase {
    std::string line;
    bool listed;
    std::string drive;  // as listed, when it is
};

void PrintTo(const MountCase& c, std::ostream* out) {
    *out << c.line;
}

class MountTableLineTest : public ::testing::TestWithParam<MountCase> {};

TEST_P(MountTableLineTest, ListsRealStorageOnly) {
    const MountCase& c = GetParam();
    const std::string table = mountLine(1, "8:1", "/", "/", "ext4") + c.line;
    const Paths drives = drivesOfMountTable(table);
    if (c.listed) {
        EXPECT_THAT(drives, ElementsAre("/", c.drive));
    } else {
        EXPECT_THAT(drives, ElementsAre("/"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Storage, MountTableLineTest,
    ::testing::Values(
        MountCase{mountLine(2, "8:2", "/", "/home", "ext4"), true, "/home"},
        MountCase{mountLine(2, "8:17", "/", "/media/ann/USB\\040STICK", "vfat"), true,
                  "/media/ann/USB STICK"},
        MountCase{mountLine(2, "8:17", "/", "/run/media/ann/disk", "exfat"), true,
                  "/run/media/ann/disk"},
        MountCase{mountLine(2, "8:18", "/", "/mnt/back\\134slash\\011tab", "ntfs3"), true,
                  "/mnt/back\\slash\ttab"},
        MountCase{mountLine(2, "0:50", "/", "/mnt/nas", "nfs4", "nas:/export"), true, "/mnt/nas"},
        MountCase{mountLine(2, "0:51", "/", "/mnt/win", "cifs", "//server/share"), true,
                  "/mnt/win"},
        MountCase{mountLine(2, "0:52", "/", "/home/ann/remote", "fuse.sshfs", "ann@host:"), true,
                  "/home/ann/remote"},
        MountCase{mountLine(2, "8:3", "/@data", "/data", "btrfs"), true, "/data"},
        MountCase{mountLine(2, "11:0", "/", "/media/cdrom0", "iso9660", "/dev/sr0"), true,
                  "/media/cdrom0"},
        MountCase{mountLine(2, "8:2", "/", "/home/", "ext4"), true, "/home"}));

INSTANTIATE_TEST_SUITE_P(
    NotStorage, MountTableLineTest,
    ::testing::Values(
        MountCase{mountLine(2, "0:21", "/", "/proc", "proc", "proc"), false, ""},
        MountCase{mountLine(2, "0:22", "/", "/sys", "sysfs", "sysfs"), false, ""},
        MountCase{mountLine(2, "0:6", "/", "/dev", "devtmpfs", "udev"), false, ""},
        MountCase{mountLine(2, "0:25", "/", "/run/user/1000", "tmpfs", "tmpfs"), false, ""},
        MountCase{mountLine(2, "0:26", "/", "/tmp", "tmpfs", "tmpfs"), false, ""},
        MountCase{mountLine(2, "0:30", "/", "/sys/fs/cgroup", "cgroup2", "cgroup2"), false, ""},
        MountCase{mountLine(2, "7:3", "/", "/snap/core22/1380", "squashfs", "/dev/loop3"), false,
                  ""},
        MountCase{mountLine(2, "7:4", "/", "/media/ann/image", "squashfs", "/dev/loop4"), false,
                  ""},
        MountCase{mountLine(2, "8:1", "/", "/boot/efi", "vfat", "/dev/sda1"), false, ""},
        MountCase{
            mountLine(2, "0:60", "/", "/var/lib/docker/overlay2/x/merged", "overlay", "overlay"),
            false, ""},
        MountCase{mountLine(2, "9:0", "/containers/x/hosts", "/etc/hosts", "ext4", "/dev/vdb"),
                  false, ""},
        MountCase{mountLine(2, "0:70", "/", "/run/user/1000/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse"),
                  false, ""},
        MountCase{mountLine(2, "8:17", "/", "/run/media", "ext4"), false, ""},
        MountCase{"garbage without the separator\n", false, ""}));

TEST(MountTable, RootIsListedEvenWhenItIsAPseudoFileSystem) {
    const std::string table = mountLine(1, "0:40", "/", "/", "overlay", "overlay") +
                              mountLine(2, "0:21", "/", "/proc", "proc", "proc") +
                              mountLine(3, "8:1", "/host/work", "/work", "ext4");
    EXPECT_THAT(drivesOfMountTable(table), ElementsAre("/", "/work"));
    EXPECT_THAT(drivesOfMountTable(""), ElementsAre("/"));
}

TEST(MountTable, SecondMountsOfAListedFileSystemAreLeftOut) {
    const std::string table =
        mountLine(1, "8:1", "/", "/", "ext4") +
        mountLine(2, "8:1", "/srv/data", "/data", "ext4") +        // a folder of "/" again
        mountLine(3, "8:2", "/", "/home", "ext4") +                //
        mountLine(4, "8:2", "/", "/home", "ext4") +                // stacked on the same place
        mountLine(5, "8:2", "/", "/mnt/home-again", "ext4") +      // the same whole again
        mountLine(6, "8:3", "/@", "/mnt/pool", "btrfs") +          //
        mountLine(7, "8:3", "/@backup", "/mnt/backup", "btrfs") +  // another subvolume
        mountLine(8, "8:3", "/@/photos", "/mnt/photos", "btrfs");  // a folder of /mnt/pool
    EXPECT_THAT(drivesOfMountTable(table), ElementsAre("/", "/home", "/mnt/pool", "/mnt/backup"));
}

TEST(MountedDrives, ReadsThisMachineWithRootFirst) {
    MountedDrives mounted;
    const Paths drives = mounted.drives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
    EXPECT_THAT(drives, ::testing::Not(Contains(std::filesystem::path("/proc"))));
}

}  // namespace
}  // namespace bastrel
