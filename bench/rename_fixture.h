#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bastrel::bench {

// A folder of n files that the benchmarks rename back and forth between the schemes
// a0.jpg, a1.jpg, ... and b0.jpg, b1.jpg, ..., one whole run per timed run, so that every
// run finds the folder as the one before it left it, with the other prefix.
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

    // Untimed, before a run: the files lose the attributes that an earlier run stored
    // (writable again, no user.DOSATTRIB), and what earlier runs left to the disk is
    // written out, so that no run pays for the journal of the one before it.
    void prepare();
    // After a run that stored attributes on the files.
    void attributesStored() { attributesStored_ = true; }

    // After a run: an empty text when every file bears its name of the next scheme, which
    // then becomes the current one; otherwise what is wrong, and the scheme that the first
    // file bears becomes the current one.
    std::string advance();

private:
    std::filesystem::path folder_;
    std::int64_t n_;
    Scheme schemes_[2];
    int current_ = 0;
    bool attributesStored_ = true;  // not known at the start
};

}  // namespace bastrel::bench
