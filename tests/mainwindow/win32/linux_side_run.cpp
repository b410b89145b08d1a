// Driven by check-linux-side.sh: the real window renames the files of a Linux folder under
// Wine, read-only and hidden ticked; the script then looks at the files from Linux.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/mainwindow/win32/window_fixture.h"

namespace bastrel {
namespace {

using namespace bastrel::testing;

TEST(LinuxSideRun, RenamesTheFolderWithReadOnlyAndHidden) {
    const wchar_t* folder = _wgetenv(L"BASTREL_LINUX_SIDE_FOLDER");
    ASSERT_NE(folder, nullptr) << "run by check-linux-side.sh";
    WindowFixture fixture(folder);
    BoxAnswerer boxes;
    ASSERT_EQ(fixture.rowCount("File1"), 2);
    fixture.click("Check1");
    fixture.click("Check2");
    fixture.click("Command1");
    pumpFor(std::chrono::milliseconds(50));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(textOf(fixture.control("Label2")), "2 из 2");
}

}  // namespace
}  // namespace bastrel
