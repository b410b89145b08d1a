// The program killed in the middle of a rename run: every file still bears exactly one
// name, its old or its new one, with its own content, and no temporary name is left.
// Before the kill the program is stopped many times; each stop shows the folder as a kill
// at that moment would leave it, so that a short unsafe step between two system calls is
// caught too.
#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int fileCount = 10000;
// The run is killed once this many files bear their new names.
constexpr int killAt = fileCount / 2;

// "img00042.png": zero-filled, so that every order of the list puts file N at position N
// and the run gives it pix<N>.jpg.
std::string oldNameOf(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "img%05d.png", n);
    return name;
}

std::string newNameOf(int n) {
    return "pix" + std::to_string(n) + ".jpg";
}

std::string contentOf(int n) {
    return "photo " + std::to_string(n);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

// The number N of "<prefix>N<suffix>" exactly, or nothing.
std::optional<int> numberIn(std::string_view name, std::string_view prefix,
                            std::string_view suffix) {
    if (!name.starts_with(prefix) || !name.ends_with(suffix) ||
        name.size() <= prefix.size() + suffix.size()) {
        return std::nullopt;
    }
    const std::string_view digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    int n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return n;
}

// What the folder shows at one moment: how many files bear their new names, and every way
// in which it is not one name per file.
struct Inspection {
    int renamed = 0;
    std::vector<std::string> faults;
};

Inspection inspect(const fs::path& folder, bool readContents) {
    Inspection result;
    std::vector<int> names(fileCount, 0);
    std::vector<bool> renamed(fileCount, false);
    for (const std::string& name : namesIn(folder)) {
        const std::optional<int> old = numberIn(name, "img", ".png");
        const std::optional<int> fresh = numberIn(name, "pix", ".jpg");
        const std::optional<int> n = old ? old : fresh;
        if (!n || *n < 0 || *n >= fileCount || (old && name != oldNameOf(*n)) ||
            (fresh && name != newNameOf(*n))) {
            result.faults.push_back("a name that is neither an old nor a new one: " + name);
            continue;
        }
        ++names[*n];
        renamed[*n] = fresh.has_value();
        result.renamed += fresh ? 1 : 0;
        if (readContents && readFile(folder / name) != contentOf(*n)) {
            result.faults.push_back(name + " does not hold " + contentOf(*n));
        }
    }
    for (int n = 0; n < fileCount; ++n) {
        if (names[n] != 1) {
            result.faults.push_back("file " + std::to_string(n) + " bears " +
                                    std::to_string(names[n]) + " names");
        }
    }
    // The run goes down the list in order: the renamed files are its first ones.
    for (int n = 0; n < fileCount; ++n) {
        if (renamed[n] != (n < result.renamed)) {
            result.faults.push_back("file " + std::to_string(n) + " is out of order");
            break;
        }
    }
    return result;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < 10; ++i) {
        text += lines[i] + "\n";
    }
    return text;
}

// The harness started on the folder, with its standard output on a pipe.
struct Harness {
    pid_t pid = -1;
    int output = -1;
};

Harness startHarness(const char* program, const fs::path& folder) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(program, program, folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

// The first line the harness writes; empty when it ends without one.
std::string firstLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::getenv("BASTREL_CRASH_HARNESS");
        ASSERT_NE(harness_, nullptr) << "BASTREL_CRASH_HARNESS names the harness program";
        std::string pattern = "/tmp/bastrel-crash-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        folder_ = pattern;
        for (int n = 0; n < fileCount; ++n) {
            std::ofstream(folder_ / oldNameOf(n), std::ios::binary) << contentOf(n);
        }
    }
    void TearDown() override {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    const char* harness_ = nullptr;
    fs::path folder_;
    pid_t pid_ = -1;
};

TEST_F(CrashSafetyTest, KilledPartWayEveryFileBearsItsOldOrItsNewName) {
    const Harness harness = startHarness(harness_, folder_);
    ASSERT_GT(harness.pid, 0) << "cannot start " << harness_ << ": " << std::strerror(errno);
    pid_ = harness.pid;
    const std::string line = firstLine(harness.output);
    ::close(harness.output);
    ASSERT_EQ(line, "run started");

    bool killed = false;
    for (int stop = 0; !killed; ++stop) {
        // Lets the run go on for one to three milliseconds, then holds it where it is.
        ::usleep(static_cast<useconds_t>(1000 + stop % 5 * 500));
        int status = 0;
        ::kill(pid_, SIGSTOP);
        ASSERT_EQ(::waitpid(pid_, &status, WUNTRACED), pid_);
        if (!WIFSTOPPED(status)) {
            pid_ = -1;
            FAIL() << "the run ended before it was half done";
        }
        const Inspection now = inspect(folder_, false);
        ASSERT_TRUE(now.faults.empty()) << "stopped with " << now.renamed << " files renamed:\n"
                                        << joined(now.faults);
        if (now.renamed >= killAt) {
            ::kill(pid_, SIGKILL);
            ASSERT_EQ(::waitpid(pid_, &status, 0), pid_);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            pid_ = -1;
            killed = true;
        } else {
            ::kill(pid_, SIGCONT);
        }
    }

    const Inspection after = inspect(folder_, true);
    EXPECT_TRUE(after.faults.empty()) << joined(after.faults);
    EXPECT_GT(after.renamed, 0);
    EXPECT_LT(after.renamed, fileCount);
}

}  // namespace
