// The program while a call hangs in a FUSE file system, run as a child process: the window
// goes on painting, and Exit or the close box end the process, though a thread of it is
// stuck in the kernel; a file that a run is renaming is left wholly handled or untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/fuse/fuse_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace bastrel {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::FuseFolder;

struct FileEntry {
    std::string name;
    unsigned mode = 0;  // permission bits
    std::string content;

    bool operator==(const FileEntry&) const = default;
};

void PrintTo(const FileEntry& entry, std::ostream* out) {
    *out << entry.name << " " << std::oct << entry.mode << std::dec << " \"" << entry.content
         << "\"";
}

std::vector<FileEntry> filesIn(const fs::path& folder) {
    std::vector<FileEntry> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back({entry.path().filename().native(),
                             static_cast<unsigned>(entry.status().permissions()) & 0777,
                             testing::readFile(entry.path())});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return files;
}

// The files of the test file system's root as it makes them: img00000.jpg, ...
std::vector<FileEntry> untouchedFiles(int count) {
    std::vector<FileEntry> files;
    for (int n = 0; n < count; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "img%05d.jpg", n);
        files.push_back({name, 0644, "photo " + std::to_string(n)});
    }
    return files;
}

// The window harness open on the test file system's root; nothing when it did not start.
std::unique_ptr<ChildProcess> startHarness(const FuseFolder& fuse) {
    ChildProcess::Options options;
    options.arguments = {fuse.root().native()};
    options.environment.emplace_back("QT_QPA_PLATFORM", "offscreen");
    auto harness = std::make_unique<ChildProcess>(BASTREL_WINDOW_HARNESS, options);
    if (!harness->waitForLine("ready", 30s)) {
        return nullptr;
    }
    return harness;
}

struct HangCase {
    const char* name;
    const char* operation;  // of the file system, that hangs
    const char* command;    // what the window does when it hangs; "%s" is the folder
    const char* ending;     // "exit" or "close"
    // A call that may have changed a file is given this long to answer before the process
    // ends without it; a generous bound, not a speed target.
    std::chrono::seconds endsWithin;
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
    const std::unique_ptr<ChildProcess> started = startHarness(fuse);
    ASSERT_TRUE(started);
    ChildProcess& harness = *started;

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
    EXPECT_LT(took, hang.endsWithin);
    // What hung had changed nothing, and nothing was changed after it.
    ASSERT_TRUE(fuse.command("release"));
    EXPECT_EQ(filesIn(fuse.root()), untouchedFiles(5));
    RecordProperty("end_ms", static_cast<int>(took.count()));
    std::printf("%s: the process ended %lld ms after %s\n", hang.name,
                static_cast<long long>(took.count()), hang.ending);
}

INSTANTIATE_TEST_SUITE_P(
    Hangs, FuseExitTest,
    ::testing::Values(HangCase{"reread_exit", "readdir", "pattern *.jp?", "exit", 5s},
                      HangCase{"reread_close", "readdir", "pattern *.jp?", "close", 5s},
                      HangCase{"folder_open_exit", "readdir", "open %s/sub", "exit", 5s},
                      HangCase{"run_file_call_close", "getxattr", "rename", "close", 5s},
                      // The run's rename never answers: after five seconds it is abandoned.
                      HangCase{"run_rename_exit", "rename", "rename", "exit", 10s}),
    [](const auto& info) { return std::string(info.param.name); });

class FuseSlowFileTest : public ::testing::TestWithParam<const char*> {};

// Each attribute write takes 400 ms; read-only is asked. Exit or the close box during the run
// take the window away at once, and the program ends between two files: the files that it
// handled, first in the list's order, bear their new names and are read-only, the others
// are untouched.
TEST_P(FuseSlowFileTest, EndsBetweenTwoFilesWithEachWhollyHandledOrUntouched) {
    constexpr int fileCount = 4;
    FuseFolder fuse(fileCount);
    if (!fuse.whyNot().empty()) {
        GTEST_SKIP() << "no FUSE file system: " << fuse.whyNot();
    }
    const std::unique_ptr<ChildProcess> started = startHarness(fuse);
    ASSERT_TRUE(started);
    ChildProcess& harness = *started;
    ASSERT_TRUE(fuse.command("hold chmod 400000"));

    harness.writeLine("tick Check1");
    harness.writeLine("rename");
    ASSERT_TRUE(harness.waitForLine("waiting", 10s));
    harness.writeLine(GetParam());
    EXPECT_TRUE(harness.waitForLine("window hidden", 10s));
    const std::optional<int> status = harness.waitForEnd(20s);

    ASSERT_TRUE(status) << "the program still ran 20 s after " << GetParam();
    EXPECT_EQ(testing::describeStatus(*status), "exit 0");
    const std::vector<FileEntry> found = filesIn(fuse.root());
    int handled = 0;
    while (handled < fileCount &&
           std::any_of(found.begin(), found.end(), [&](const FileEntry& file) {
               return file.name == "pix" + std::to_string(handled) + ".jpg";
           })) {
        ++handled;
    }
    std::vector<FileEntry> expected = untouchedFiles(fileCount);
    for (int n = 0; n < handled; ++n) {
        expected[static_cast<std::size_t>(n)].name = "pix" + std::to_string(n) + ".jpg";
        expected[static_cast<std::size_t>(n)].mode = 0444;
    }
    std::sort(expected.begin(), expected.end(),
              [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    EXPECT_EQ(found, expected);
    // The file under way when the program was told to end was finished, and the program
    // ended before the last file.
    EXPECT_GE(handled, 1);
    EXPECT_LT(handled, fileCount);
    std::printf("%s: %d of %d files handled\n", GetParam(), handled, fileCount);
}

INSTANTIATE_TEST_SUITE_P(Endings, FuseSlowFileTest, ::testing::Values("exit", "close"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace bastrel
