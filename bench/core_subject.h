#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The program's rename core as the rename benchmarks use it: its interfaces are used
// here and nowhere else in them.
namespace bastrel::bench {

enum class Ticked { nothing, readOnlyAndHidden };

struct CoreRename {
    std::filesystem::path folder;
    const std::vector<std::string>* names = nullptr;  // the file list, in order
    std::string prefix;  // the files become prefix + 0, 1, ... + ".jpg"
    Ticked ticked = Ticked::nothing;
};

// One rename run through the core with the Linux adapter, every box answered OK. Gives
// what went wrong, or an empty text.
std::string renameThroughCore(const CoreRename& rename);

// The same run, with the adapter's system calls written down: the calls that most files got,
// as "fstatat(old), getxattrat(old), ...", and how many files got others (the folder's
// check, which comes once a frame), or "not recorded: " and what went wrong.
std::string adapterCallsPerFile(const CoreRename& rename);

}  // namespace bastrel::bench
