#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bastrel::bench {

// A folder of n files that a benchmark renames back and forth between the schemes
// a0.jpg, a1.jpg, ... and b0.jpg, b1.jpg, ..., one whole run per iteration, so that every
// run finds a fresh folder without being paused for a rebuild.
class RenameFixture {
public:
    struct Scheme {
        std::string prefix;                        // "a" or "b"
        std::vector<std::filesystem::path> names;  // prefix + number + ".jpg", in list order
        std::vector<std::string> paths;            // folder/name
    };

    RenameFixture(std::filesystem::path folder, std::int64_t n);

    const std::filesystem::path& folder() const { return folder_; }
    std::int64_t size() const { return n_; }
    // The scheme that the files bear now, and the one that the next run gives them.
    const Scheme& current() const { return schemes_[current_]; }
    const Scheme& next() const { return schemes_[1 - current_]; }
    // After a run: true when the first and the last file bear their names of the next
    // scheme, which then becomes the current one.
    bool advance();

private:
    std::filesystem::path folder_;
    std::int64_t n_;
    Scheme schemes_[2];
    int current_ = 0;
};

// Before a timed run: writes out what earlier runs left to the disk, untimed, so that
// no run pays for the journal of the one before it.
void settleFileSystem(benchmark::State& state);

}  // namespace bastrel::bench
