#pragma once

#include <filesystem>
#include <string>

namespace bastrel::bench {

// What run.sh tells a benchmark binary:
//   --fixtures=DIR   the folder in which make_fixtures made the fixtures
//   --samples=FILE   where the timed runs are written (appended)
//   --rounds=N       how many rounds of turns (each binary has its own default)
//   --only=TEXT,...  only the contenders whose names contain one of the texts
// Unknown arguments are left in argv for Qt. Without the first two the program ends with
// a message.
struct Options {
    std::filesystem::path fixtures;
    std::filesystem::path samples;
    int rounds = 0;
    std::string only;
};

Options takeOptions(int& argc, char** argv);

}  // namespace bastrel::bench
