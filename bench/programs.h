#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bastrel::bench {

struct Program {
    std::vector<std::string> arguments;  // the program, found through PATH, then its arguments
    std::filesystem::path folder;        // where it runs
    std::filesystem::path input = "/dev/null";
    std::int64_t* outputLines = nullptr;  // where given, counts its output's lines
};

// Runs the program to its end. Gives what went wrong (it could not start, or it ended
// with a status other than 0), or an empty text.
std::string runProgram(const Program& program);

}  // namespace bastrel::bench
