// A whole rename run of n files: through the core with the Linux adapter, beside a bare
// loop of exactly the system calls that the adapter makes per file, and beside the few
// calls that such a file needs at least.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "fixtures.h"
#include "linux_file_system.h"
#include "listed_run_window.h"
#include "recorded_calls.h"
#include "rename_fixture.h"
#include "rename_run.h"
#include "run_benchmarks.h"
#include "window_run_benchmarks.h"

namespace {

using namespace bastrel;
using bench::RenameFixture;

bool runThroughCore(RenameFixture& fixture, FileSystem& fileSystem,
                    bench::ListedRunWindow& window) {
    window.openFolder(fixture.folder());
    window.entries = &fixture.current().names;
    window.prefix = fixture.next().prefix;
    const RenameOutcome outcome = runRename(window, fileSystem);
    const bool completed =
        outcome.ending == RenameOutcome::Ending::completed && outcome.failures.empty();
    return fixture.advance() && completed;
}

// One run through the core, untimed, that writes down the adapter's calls for each file.
// Gives the calls of one file, or nothing when the files did not all get the same calls.
// The first file also opens the folder and the last one closes it; the others show what a
// file costs.
std::optional<bench::FileCalls> recordAdapterCalls(RenameFixture& fixture) {
    bench::RecordingSystemCalls calls(fixture.folder().native());
    LinuxFileSystem fileSystem(calls);
    bench::ListedRunWindow window;
    const RenameFixture::Scheme& from = fixture.current();
    const RenameFixture::Scheme& to = fixture.next();
    window.onEntry = [&](std::int64_t position) {
        const auto index = static_cast<std::size_t>(position);
        calls.beginFile(from.names[index].native(), to.names[index].native());
    };
    if (!runThroughCore(fixture, fileSystem, window)) {
        return std::nullopt;
    }
    const auto& recorded = calls.files();
    if (static_cast<std::int64_t>(recorded.size()) != fixture.size() || recorded.size() < 3) {
        return std::nullopt;
    }
    const std::vector<bench::FileCalls> files(recorded.begin() + 1, recorded.end() - 1);
    if (!bench::allFilesAlike(files)) {
        return std::nullopt;
    }
    for (const bench::RecordedCall& call : files.front()) {
        if (call.first == bench::RecordedCall::Name::other ||
            call.second == bench::RecordedCall::Name::other) {
            return std::nullopt;
        }
    }
    return files.front();
}

void coreRun(benchmark::State& state, RenameFixture* fixture, std::size_t callsPerFile) {
    LinuxFileSystem fileSystem;
    bench::ListedRunWindow window;
    for (auto _ : state) {
        bench::settleFileSystem(state);
        if (!runThroughCore(*fixture, fileSystem, window)) {
            state.SkipWithError("the run did not rename every file");
            break;
        }
    }
    state.counters["syscalls_per_file"] = static_cast<double>(callsPerFile);
}

// Each file gets the calls that the adapter made for a file of the recorded run.
void adapterCallsFloor(benchmark::State& state, RenameFixture* fixture,
                       const bench::FileCalls& calls) {
    const std::string folder = fixture->folder().native();
    for (auto _ : state) {
        bench::settleFileSystem(state);
        const auto& from = fixture->current().names;
        const auto& to = fixture->next().names;
        const int dirfd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        for (std::size_t i = 0; i < from.size(); ++i) {
            bench::replayCalls(calls, dirfd, folder.c_str(), from[i].c_str(), to[i].c_str());
        }
        ::close(dirfd);
        if (!fixture->advance()) {
            state.SkipWithError("the loop did not rename every file");
            break;
        }
    }
    state.counters["syscalls_per_file"] = static_cast<double>(calls.size());
}

// What a file that carries no attribute needs at least: its mode and its DOS attributes
// read once, then the move that never replaces.
void neededCallsFloor(benchmark::State& state, RenameFixture* fixture) {
    std::array<char, 256> value{};
    for (auto _ : state) {
        bench::settleFileSystem(state);
        const auto& from = fixture->current().paths;
        const auto& to = fixture->next().paths;
        for (std::size_t i = 0; i < from.size(); ++i) {
            struct ::stat status {};
            ::stat(from[i].c_str(), &status);
            ::getxattr(from[i].c_str(), "user.DOSATTRIB", value.data(), value.size());
            ::renameat2(AT_FDCWD, from[i].c_str(), AT_FDCWD, to[i].c_str(), RENAME_NOREPLACE);
        }
        if (!fixture->advance()) {
            state.SkipWithError("the loop did not rename every file");
            break;
        }
    }
    state.counters["syscalls_per_file"] = 3;
}

template <typename... Arguments>
void add(const std::string& name, Arguments&&... arguments) {
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Arguments>(arguments)...)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = bench::takeFixtureRoot(argc, argv);
    const auto windowSystem = bench::prepareWindowRuns(argc, argv);
    std::map<std::int64_t, std::unique_ptr<RenameFixture>> fixtures;
    for (const std::int64_t n : bench::fixtureSizes) {
        auto& fixture = fixtures[n] =
            std::make_unique<RenameFixture>(bench::renameFolder(root, n), n);
        const std::optional<bench::FileCalls> calls = recordAdapterCalls(*fixture);
        if (!calls) {
            std::fprintf(stderr, "the recorded run over %s went wrong\n",
                         fixture->folder().c_str());
            return 1;
        }
        std::fprintf(stderr, "adapter calls per file: %s\n", bench::callNames(*calls).c_str());
        const std::string size = "/" + std::to_string(n);
        add("core_run" + size, coreRun, fixture.get(), calls->size());
        add("floor_adapter_calls" + size, adapterCallsFloor, fixture.get(), *calls);
        add("floor_needed_calls" + size, neededCallsFloor, fixture.get());
        bench::addWindowRun("window_run" + size, fixture.get());
    }
    return bastrel::bench::runRegisteredBenchmarks(argc, argv);
}
