// The program started in a working folder that has been removed: it starts in the home
// folder (HOME, else the user's entry in the password database), or in "/" when there is
// none, instead of ending before any window.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/child_process.h"

namespace bastrel {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;

enum class Home { exists, removed, unset };

struct StartCase {
    const char* name;
    Home home;
    bool startsInHome;  // otherwise in the user's home of the password database, or "/"
};

void PrintTo(const StartCase& start, std::ostream* out) {
    *out << start.name;
}

// Where the program goes when HOME does not take it anywhere.
fs::path homeOfTheUser() {
    const passwd* entry = ::getpwuid(::getuid());
    std::error_code error;
    if (entry != nullptr && entry->pw_dir != nullptr && *entry->pw_dir != '\0' &&
        fs::is_directory(entry->pw_dir, error)) {
        return fs::canonical(entry->pw_dir, error);
    }
    return "/";
}

// The working folder of the process, as the kernel tells it.
fs::path workingFolderOf(pid_t pid) {
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", error);
}

class StartupTest : public ::testing::TestWithParam<StartCase> {
protected:
    void SetUp() override {
        program_ = std::getenv("BASTREL_PROGRAM");
        ASSERT_NE(program_, nullptr) << "BASTREL_PROGRAM names the program";
        std::string pattern = (fs::temp_directory_path() / "bastrel-start-XXXXXX").native();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = fs::canonical(pattern);
        fs::create_directory(root_ / "started-here");
        fs::create_directory(root_ / "home");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const char* program_ = nullptr;
    fs::path root_;
};

TEST_P(StartupTest, StartsInTheHomeFolderWhenItsWorkingFolderIsGone) {
    const StartCase& start = GetParam();
    ChildProcess::Options options;
    options.workingFolder = root_ / "started-here";
    options.removeWorkingFolder = true;
    options.environment.emplace_back("QT_QPA_PLATFORM", "offscreen");
    switch (start.home) {
        case Home::exists:
            options.environment.emplace_back("HOME", (root_ / "home").native());
            break;
        case Home::removed:
            options.environment.emplace_back("HOME", (root_ / "no-home").native());
            break;
        case Home::unset:
            options.environment.emplace_back("HOME", std::nullopt);
            break;
    }
    ChildProcess bastrel(program_, options);
    ASSERT_TRUE(bastrel.started());
    const fs::path expected = start.startsInHome ? root_ / "home" : homeOfTheUser();

    // The window is up once the program has moved; it must still be running a while later.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (workingFolderOf(bastrel.pid()) != expected && std::chrono::steady_clock::now() < until) {
        if (const auto status = bastrel.waitForEnd(10ms)) {
            FAIL() << "the program ended at start: " << testing::describeStatus(*status);
        }
    }
    EXPECT_EQ(workingFolderOf(bastrel.pid()), expected);
    const auto ended = bastrel.waitForEnd(500ms);
    EXPECT_FALSE(ended) << "the program ended: " << testing::describeStatus(*ended);
}

INSTANTIATE_TEST_SUITE_P(Homes, StartupTest,
                         ::testing::Values(StartCase{"home", Home::exists, true},
                                           StartCase{"home_removed", Home::removed, false},
                                           StartCase{"no_home", Home::unset, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace bastrel
