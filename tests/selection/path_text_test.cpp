// How the drive list shows its drives.
#include "selection/path_text.h"

#include <gtest/gtest.h>

namespace bastrel {
namespace {

struct DriveText {
    const char* name;
    std::filesystem::path drive;
    const char* shown;
};

class ShownDriveTest : public ::testing::TestWithParam<DriveText> {};

TEST_P(ShownDriveTest, ShowsTheDriveAsTheDriveListDoes) {
    EXPECT_EQ(shownDrive(GetParam().drive), GetParam().shown);
}

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(
    Windows, ShownDriveTest,
    ::testing::Values(DriveText{"root", L"C:\\", "c:"}, DriveText{"letter_and_colon", L"d:", "d:"},
                      DriveText{"forward_slash", L"Z:/", "z:"},
                      DriveText{"folder", L"C:\\Фото", "C:\\Фото"},
                      DriveText{"share", L"\\\\server\\share", "\\\\server\\share"}),
    [](const ::testing::TestParamInfo<DriveText>& info) { return std::string(info.param.name); });
#else
INSTANTIATE_TEST_SUITE_P(Linux, ShownDriveTest,
                         ::testing::Values(DriveText{"root", "/", "/"},
                                           DriveText{"mount_point", "/media/usb", "/media/usb"},
                                           DriveText{"not_utf8", "/media/\xff", "/media/\uFFFD"},
                                           DriveText{"drive_like_name", "c:", "c:"}),
                         [](const ::testing::TestParamInfo<DriveText>& info) {
                             return std::string(info.param.name);
                         });
#endif

}  // namespace
}  // namespace bastrel
