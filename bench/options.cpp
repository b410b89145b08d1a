#include "bench/options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace bastrel::bench {

namespace {

bool take(std::string_view argument, std::string_view option, std::string& value) {
    if (!argument.starts_with(option)) {
        return false;
    }
    value = argument.substr(option.size());
    return true;
}

}  // namespace

Options takeOptions(int& argc, char** argv) {
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string value;
        if (take(argv[i], "--fixtures=", value)) {
            options.fixtures = value;
        } else if (take(argv[i], "--samples=", value)) {
            options.samples = value;
        } else if (take(argv[i], "--rounds=", value)) {
            options.rounds = std::atoi(value.c_str());
        } else if (take(argv[i], "--only=", value)) {
            options.only = value;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (options.fixtures.empty() || !std::filesystem::is_directory(options.fixtures) ||
        options.samples.empty()) {
        std::fprintf(stderr, "%s: give --fixtures=DIR (made by make_fixtures) and --samples=FILE\n",
                     argv[0]);
        std::exit(2);
    }
    return options;
}

}  // namespace bastrel::bench
