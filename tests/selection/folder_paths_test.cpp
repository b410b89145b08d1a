#include <gtest/gtest.h>

#include <vector>

#include "selection/folder_paths.h"

namespace bastrel {
namespace {

using Paths = std::vector<std::filesystem::path>;

struct HoldingCase {
    std::string path;
    std::string drive;
};

void PrintTo(const HoldingCase& c, std::ostream* out) {
    *out << c.path << " on " << c.drive;
}

class DriveHoldingTest : public ::testing::TestWithParam<HoldingCase> {};

TEST_P(DriveHoldingTest, IsTheLongestMountPointByWholeComponents) {
    const Paths drives = {"/", "/media/usb", "/media/usb/inner", "/mnt/share/"};
    EXPECT_EQ(driveHolding(GetParam().path, drives).native(), GetParam().drive);
}

INSTANTIATE_TEST_SUITE_P(Table, DriveHoldingTest,
                         ::testing::Values(HoldingCase{"/", "/"}, HoldingCase{"/home/ann", "/"},
                                           HoldingCase{"/media", "/"},
                                           HoldingCase{"/media/usb", "/media/usb"},
                                           HoldingCase{"/media/usb/", "/media/usb"},
                                           HoldingCase{"/media/usb/photos/2020", "/media/usb"},
                                           HoldingCase{"/media/usb/inner/x/y", "/media/usb/inner"},
                                           HoldingCase{"/media/usbstick/a", "/"},
                                           HoldingCase{"/media/usb/innerX", "/media/usb"},
                                           HoldingCase{"/mnt/share", "/mnt/share"},
                                           HoldingCase{"/media/usb/inner/../x", "/media/usb"}));

TEST(DriveHolding, IsRootWhenNoDriveIsListed) {
    EXPECT_EQ(driveHolding("/media/usb", {}), "/");
}

struct NormalCase {
    std::string given;
    std::string normal;
};

void PrintTo(const NormalCase& c, std::ostream* out) {
    *out << '"' << c.given << '"';
}

class NormalFolderPathTest : public ::testing::TestWithParam<NormalCase> {};

TEST_P(NormalFolderPathTest, IsAbsoluteNormalAndWithoutTrailingSlash) {
    EXPECT_EQ(normalFolderPath(GetParam().given).native(), GetParam().normal);
}

INSTANTIATE_TEST_SUITE_P(Table, NormalFolderPathTest,
                         ::testing::Values(NormalCase{"/", "/"}, NormalCase{"//", "/"},
                                           NormalCase{"/home/", "/home"},
                                           NormalCase{"/home//user/./x/../", "/home/user"},
                                           NormalCase{"/a/b/..", "/a"},
                                           NormalCase{"/\xff/", "/\xff"}));

TEST(NormalFolderPath, RelativePathsStartAtTheWorkingFolder) {
    const auto working = std::filesystem::current_path();
    EXPECT_EQ(normalFolderPath("."), working);
    EXPECT_EQ(normalFolderPath(""), working);
    EXPECT_EQ(normalFolderPath("x/y/"), working / "x" / "y");
}

}  // namespace
}  // namespace bastrel
