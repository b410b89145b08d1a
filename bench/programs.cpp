#include "bench/programs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>

extern char** environ;

namespace bastrel::bench {

namespace {

// posix_spawn shares the memory of this process until the program starts, so that a
// benchmark that holds a long list pays nothing for copying it.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

std::string runProgram(const Program& program) {
    std::array<int, 2> output{-1, -1};
    if (program.outputLines != nullptr && ::pipe2(output.data(), O_CLOEXEC) != 0) {
        return "no pipe";
    }
    std::vector<char*> arguments;
    for (const std::string& argument : program.arguments) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);

    SpawnActions actions;
    posix_spawn_file_actions_addchdir_np(actions.get(), program.folder.c_str());
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, program.input.c_str(), O_RDONLY,
                                     0);
    if (program.outputLines != nullptr) {
        posix_spawn_file_actions_adddup2(actions.get(), output[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t child = -1;
    const int error =
        posix_spawnp(&child, arguments[0], actions.get(), nullptr, arguments.data(), environ);
    if (program.outputLines != nullptr) {
        ::close(output[1]);
    }
    if (error != 0) {
        if (program.outputLines != nullptr) {
            ::close(output[0]);
        }
        return "could not start " + program.arguments[0];
    }
    if (program.outputLines != nullptr) {
        *program.outputLines = 0;
        std::array<char, 65536> buffer{};
        ssize_t size = 0;
        while ((size = ::read(output[0], buffer.data(), buffer.size())) > 0) {
            *program.outputLines += std::count(buffer.data(), buffer.data() + size, '\n');
        }
        ::close(output[0]);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return program.arguments[0] + " did not end normally";
    }
    if (WEXITSTATUS(status) != 0) {
        return program.arguments[0] + " ended with status " + std::to_string(WEXITSTATUS(status));
    }
    return {};
}

}  // namespace bastrel::bench
