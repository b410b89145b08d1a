#pragma once

#include <benchmark/benchmark.h>

namespace bastrel::bench {

// Runs the benchmarks registered so far with the options left in argv.
inline int runRegisteredBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bastrel::bench
