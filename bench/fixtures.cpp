#include "bench/fixtures.h"

#include <cstdio>

namespace bastrel::bench {

std::filesystem::path listingFolder(const std::filesystem::path& root, std::int64_t n) {
    return root / ("list-" + std::to_string(n));
}

std::string pictureName(std::int64_t number) {
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), "IMG_%04lld.JPG", static_cast<long long>(number));
    return name.data();
}

std::filesystem::path smallFolder(const std::filesystem::path& root) {
    return root / "small";
}

std::filesystem::path emptyFolder(const std::filesystem::path& root) {
    return root / "empty";
}

}  // namespace bastrel::bench
