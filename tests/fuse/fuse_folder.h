#pragma once

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace bastrel::testing {

// The test file system (stall_fs) mounted on a fresh folder for as long as this object lives.
// When it goes, every call that waits goes on and the file system is unmounted; should the
// server not end, it is killed and the mount is taken down lazily.
class FuseFolder {
public:
    explicit FuseFolder(int fileCount) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bastrel-fuse-XXXXXX").native();
        if (::mkdtemp(pattern.data()) == nullptr) {
            whyNot_ = "cannot make a folder to mount on";
            return;
        }
        root_ = pattern;
        ChildProcess::Options options;
        options.arguments = {root_.native(), std::to_string(fileCount)};
        server_ = std::make_unique<ChildProcess>(BASTREL_STALL_FS_PROGRAM, options);
        const std::optional<std::string> first = server_->readLine(std::chrono::seconds(10));
        if (!first) {
            whyNot_ = "the test file system did not mount within 10 s";
        } else if (*first != "mounted") {
            whyNot_ = *first;
        }
    }
    ~FuseFolder() {
        if (server_) {
            server_->closeInput();
            if (!server_->waitForEnd(std::chrono::seconds(10))) {
                ::kill(server_->pid(), SIGKILL);
                server_->waitForEnd(std::chrono::seconds(5));
            }
        }
        if (!root_.empty()) {
            if (isMounted()) {
                std::system(("fusermount3 -u -z '" + root_.native() + "' 2>/dev/null").c_str());
            }
            std::error_code ignored;
            std::filesystem::remove(root_, ignored);
        }
    }
    FuseFolder(const FuseFolder&) = delete;
    FuseFolder& operator=(const FuseFolder&) = delete;

    // Empty when mounted; otherwise why not, for the test to skip with.
    const std::string& whyNot() const { return whyNot_; }
    const std::filesystem::path& root() const { return root_; }

    // "stall readdir", "release", "slow 200", "lie unlink EIO", ... (see stall_fs.cpp); returns
    // once the file system holds to it, so that the next call already meets it. False when it
    // did not answer within 10 s.
    bool command(const std::string& line) {
        return server_->writeLine(line) &&
               nextLine("done " + line, std::chrono::seconds(10), false);
    }

    // Whether a call of the operation began to wait within the time.
    bool stalled(const std::string& operation, std::chrono::milliseconds within) {
        return nextLine("stalled " + operation + " ", within, true);
    }

    // Whether the file system printed a line that begins with `prefix` ("delayed link /a.jpg")
    // within the time.
    bool saw(const std::string& prefix, std::chrono::milliseconds within) {
        return nextLine(prefix, within, true);
    }

private:
    // Reads the server's lines until one that is (or, with prefix set, begins with) `wanted`.
    bool nextLine(const std::string& wanted, std::chrono::milliseconds within, bool prefix) {
        const auto end = std::chrono::steady_clock::now() + within;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            const std::optional<std::string> line = server_->readLine(std::max(left, left.zero()));
            if (!line) {
                return false;
            }
            if (prefix ? line->starts_with(wanted) : *line == wanted) {
                return true;
            }
        }
    }

    bool isMounted() const {
        std::ifstream table("/proc/self/mountinfo");
        for (std::string line; std::getline(table, line);) {
            if (line.find(" " + root_.native() + " ") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path root_;
    std::unique_ptr<ChildProcess> server_;
    std::string whyNot_;
};

}  // namespace bastrel::testing
