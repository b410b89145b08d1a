#include "window_run_benchmarks.h"

namespace bastrel::bench {

std::shared_ptr<void> prepareWindowRuns(int&, char**) {
    return nullptr;
}

void addWindowRun(const std::string&, RenameFixture*) {}

}  // namespace bastrel::bench
