#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace bastrel::bench {

// The sizes that make_fixtures makes listing folders for, and those of the rename runs, whose
// folders the rename benchmark makes afresh for every round (rename_fixture.h).
inline constexpr std::array<std::int64_t, 3> listingSizes = {10'000, 100'000, 1'000'000};
inline constexpr std::array<std::int64_t, 2> renameSizes = {10'000, 100'000};

// A listing folder for n pictures: IMG_0001.JPG to IMG_<n>.JPG, every thousandth of them
// (numbers 7, 1007, ...) hidden through user.DOSATTRIB "0x2", and one dot-name
// (.IMG_0100.JPG) and one sidecar (IMG_0100.XMP) per hundred pictures.
std::filesystem::path listingFolder(const std::filesystem::path& root, std::int64_t n);
std::string pictureName(std::int64_t number);
constexpr bool isHiddenPicture(std::int64_t number) {
    return number % 1000 == 7;
}
// The pictures that "*.jpg" lists there: all but the hidden ones.
constexpr std::int64_t visiblePictures(std::int64_t n) {
    return n - (n + 993) / 1000;
}
// The pictures that "*00.jpg" lists there: one in a hundred, none of them hidden.
constexpr std::int64_t onePercentPictures(std::int64_t n) {
    return n / 100;
}

// A listing folder of 20 pictures to start programs in, and an empty folder.
std::filesystem::path smallFolder(const std::filesystem::path& root);
std::filesystem::path emptyFolder(const std::filesystem::path& root);

}  // namespace bastrel::bench
