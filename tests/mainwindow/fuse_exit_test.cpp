// The program while a call hangs in a FUSE file system, run as a child process: the window
// goes on painting, and Exit or the close box end the process at once, though a thread of
// it is stuck in the kernel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "fuse_folder.h"
#include "support/child_process.h"

namespace bastrel {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::FuseFolder;

struct HangCase {
    const char* name;
    const char* operation;  // of the file system, that hangs
    const char* command;    // what the window does when it hangs; "%s" is the folder
    const char* ending;     // "exit" or "close"
};

void PrintTo(const HangCase& hang, std::ostream* out) {
    *out << hang.name;
}

class FuseExitTest : public ::testing::TestWithParam<HangCase> {};

TEST_P(FuseExitTest, WindowPaintsAndTheProgramEndsAtOnce) {
    const HangCase& hang = GetParam();
    FuseFolder fuse(5);
    if (!fuse.whyNot().empty()) {
        GTEST_SKIP() << "no FUSE file system: " << fuse.whyNot();
    }
    ChildProcess::Options options;
    options.arguments = {fuse.root().native()};
    options.environment.emplace_back("QT_QPA_PLATFORM", "offscreen");
    ChildProcess harness(BASTREL_WINDOW_HARNESS, options);
    ASSERT_TRUE(harness.waitForLine("ready", 30s));

    ASSERT_TRUE(fuse.command(std::string("stall ") + hang.operation));
    char command[512];
    std::snprintf(command, sizeof command, hang.command, fuse.root().c_str());
    harness.writeLine(command);
    ASSERT_TRUE(fuse.stalled(hang.operation, 10s));
    ASSERT_TRUE(harness.waitForLine("waiting", 10s));
    ASSERT_TRUE(harness.waitForLine("timer during wait", 10s));
    ASSERT_TRUE(harness.waitForLine("painted during wait", 10s));

    const auto asked = std::chrono::steady_clock::now();
    harness.writeLine(hang.ending);
    const std::optional<int> status = harness.waitForEnd(10s);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - asked);

    ASSERT_TRUE(status) << "the program still ran 10 s after " << hang.ending;
    EXPECT_EQ(testing::describeStatus(*status), "exit 0");
    // A check of the behaviour with a generous bound, not a speed target.
    EXPECT_LT(took, 5s);
    RecordProperty("end_ms", static_cast<int>(took.count()));
    std::printf("%s: the process ended %lld ms after %s\n", hang.name,
                static_cast<long long>(took.count()), hang.ending);
}

INSTANTIATE_TEST_SUITE_P(
    Hangs, FuseExitTest,
    ::testing::Values(HangCase{"reread_exit", "readdir", "pattern *.jp?", "exit"},
                      HangCase{"reread_close", "readdir", "pattern *.jp?", "close"},
                      HangCase{"folder_open_exit", "readdir", "open %s/sub", "exit"},
                      HangCase{"run_file_call_close", "getxattr", "rename", "close"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace bastrel
