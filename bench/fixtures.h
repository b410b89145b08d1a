#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bastrel::bench {

// The folder in which run.sh made the fixtures, given as --fixtures=DIR. The argument is
// taken out of argv so that the benchmark library does not see it; without it the
// program ends with a message.
std::filesystem::path takeFixtureRoot(int& argc, char** argv);

// The sizes that run.sh makes fixtures for.
inline const std::vector<std::int64_t> fixtureSizes = {10'000, 100'000};

// A listing folder as run.sh makes it for n pictures: IMG_0001.JPG to IMG_<n>.JPG, every
// thousandth of them (numbers 7, 1007, ...) hidden through user.DOSATTRIB 0x2, and one
// dot-name (.IMG_0100.JPG) and one sidecar (IMG_0100.XMP) per hundred pictures.
std::filesystem::path listingFolder(const std::filesystem::path& root, std::int64_t n);
// The pictures that "*.jpg" lists there: all but the hidden ones.
constexpr std::int64_t visiblePictures(std::int64_t n) {
    return n - n / 1000;
}
// The pictures that "*00.jpg" lists there: one in a hundred, none of them hidden.
constexpr std::int64_t onePercentPictures(std::int64_t n) {
    return n / 100;
}

// A folder of n empty files a0.jpg to a<n-1>.jpg (or b0.jpg ..., after an odd number of
// runs) that the rename benchmarks rename back and forth.
std::filesystem::path renameFolder(const std::filesystem::path& root, std::int64_t n);

// A small folder (a few pictures) to start programs in.
std::filesystem::path smallFolder(const std::filesystem::path& root);

}  // namespace bastrel::bench
