#pragma once

#include <cstdio>
#include <cstdlib>

namespace bastrel::fuzz {

// Ends the run with the broken property named, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* property) {
    std::fprintf(stderr, "Property broken: %s\n", property);
    std::abort();
}

inline void require(bool holds, const char* property) {
    if (!holds) {
        fail(property);
    }
}

}  // namespace bastrel::fuzz
