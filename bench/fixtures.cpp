#include "fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace bastrel::bench {

std::filesystem::path takeFixtureRoot(int& argc, char** argv) {
    constexpr std::string_view option = "--fixtures=";
    std::filesystem::path root;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(option)) {
            root = argument.substr(option.size());
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (root.empty() || !std::filesystem::is_directory(root)) {
        std::fprintf(stderr, "%s: give the folder that bench/run.sh made as --fixtures=DIR\n",
                     argv[0]);
        std::exit(2);
    }
    return root;
}

std::filesystem::path listingFolder(const std::filesystem::path& root, std::int64_t n) {
    return root / ("list-" + std::to_string(n));
}

std::filesystem::path renameFolder(const std::filesystem::path& root, std::int64_t n) {
    return root / ("rename-" + std::to_string(n));
}

std::filesystem::path smallFolder(const std::filesystem::path& root) {
    return root / "small";
}

}  // namespace bastrel::bench
