// Re-reading the file list after a write of its pattern, beside what the folder costs at
// least (reading the names, and reading one attribute per name) and beside the shell
// line that a user would type instead.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/xattr.h>

#include <QApplication>
#include <array>
#include <cstdio>
#include <memory>

#include "drive_source.h"
#include "file_list.h"
#include "fixtures.h"
#include "linux_file_system.h"
#include "linux_folder_source.h"
#include "offscreen.h"
#include "run_benchmarks.h"
#include "views/list_views.h"
#include "window_waiter.h"

namespace {

using namespace bastrel;

// Two spellings of one pattern, so that every write is a change.
using PatternPair = std::array<std::string, 2>;
const PatternPair allPictures = {"*.jpg", "*.JPG"};
const PatternPair onePercent = {"*00.jpg", "*00.JPG"};

// The file list of the window, read on a worker thread as the window does, shown in its view.
void rereadFileList(benchmark::State& state, const std::filesystem::path& folder,
                    const PatternPair& patterns, std::int64_t expected) {
    auto files = std::make_shared<LinuxFileSystem>();
    form::FileList list(
        std::make_shared<LinuxFolderSource>(std::make_shared<MountedDrives>(), files),
        WindowWaiter::instance(), folder);
    FileListView view(list, nullptr);
    std::size_t turn = 0;
    for (auto _ : state) {
        list.setPattern(patterns[++turn % 2]);
        if (list.count() != expected) {
            state.SkipWithError("the file list holds a wrong number of entries");
            break;
        }
    }
    state.counters["entries"] = static_cast<double>(list.count());
}

// Calls visit(name) for every entry of the folder, "." and ".." included.
template <typename Visit>
long readNames(const std::filesystem::path& folder, Visit&& visit) {
    DIR* open = opendir(folder.c_str());
    long names = 0;
    while (const dirent* entry = readdir(open)) {
        visit(entry->d_name);
        ++names;
    }
    closedir(open);
    return names;
}

void readdirFloor(benchmark::State& state, const std::filesystem::path& folder) {
    long names = 0;
    for (auto _ : state) {
        names = readNames(folder, [](const char*) {});
        benchmark::DoNotOptimize(names);
    }
    state.counters["entries"] = static_cast<double>(names);
}

void readdirAttributeFloor(benchmark::State& state, const std::filesystem::path& folder) {
    std::string path = folder.native() + '/';
    const std::size_t folderLength = path.size();
    std::array<char, 256> value{};
    long names = 0;
    for (auto _ : state) {
        names = readNames(folder, [&](const char* name) {
            path.resize(folderLength);
            path += name;
            benchmark::DoNotOptimize(
                getxattr(path.c_str(), "user.DOSATTRIB", value.data(), value.size()));
        });
    }
    state.counters["entries"] = static_cast<double>(names);
}

void findAndSort(benchmark::State& state, const std::filesystem::path& folder,
                 const char* pattern) {
    const std::string command =
        "find '" + folder.native() + "' -maxdepth 1 -type f -iname '" + pattern + "' | sort -V";
    long lines = 0;
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            state.SkipWithError("popen failed");
            break;
        }
        std::array<char, 4096> buffer{};
        lines = 0;
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            ++lines;
        }
        pclose(pipe);
    }
    state.counters["entries"] = static_cast<double>(lines);
}

template <typename... Arguments>
void add(const std::string& name, Arguments&&... arguments) {
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Arguments>(arguments)...)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void registerBenchmarks(const std::filesystem::path& root) {
    for (const std::int64_t n : bench::fixtureSizes) {
        const std::filesystem::path folder = bench::listingFolder(root, n);
        const std::string size = "/" + std::to_string(n);
        add("reread_all" + size, rereadFileList, folder, allPictures, bench::visiblePictures(n));
        add("reread_one_percent" + size, rereadFileList, folder, onePercent,
            bench::onePercentPictures(n));
        add("floor_readdir" + size, readdirFloor, folder);
        add("floor_readdir_xattr" + size, readdirAttributeFloor, folder);
        add("find_sort_all" + size, findAndSort, folder, "*.jpg");
        add("find_sort_one_percent" + size, findAndSort, folder, "*00.jpg");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = bench::takeFixtureRoot(argc, argv);
    bench::useOffscreenByDefault();
    QApplication application(argc, argv);
    registerBenchmarks(root);
    return bastrel::bench::runRegisteredBenchmarks(argc, argv);
}
