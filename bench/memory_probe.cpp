// The memory that the main window takes for a long file list: the peak resident size with
// the empty window shown, then after the listing folder of 100,000 files is opened, and
// after ten re-reads of it. Prints the growth of the peak per listed entry
// as "name value" lines.
#include <QApplication>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/bench_window.h"
#include "bench/fixtures.h"
#include "bench/offscreen.h"

namespace {

// A field of /proc/self/status in bytes ("VmHWM").
double statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == field + ":") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace bastrel::bench;
    bastrel::bench::useOffscreenByDefault();
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FIXTURES\n", argv[0]);
        return 2;
    }
    constexpr std::int64_t n = 100'000;
    constexpr int rereads = 10;

    BenchWindow window;  // starts on the working folder: run it in an empty one
    window.paint();
    const double peakBefore = statusBytes("VmHWM");

    window.openFolder(listingFolder(argv[1], n));
    window.paint();
    const double peakFirst = statusBytes("VmHWM");
    for (int reread = 0; reread < rereads; ++reread) {
        window.refreshFileList();
        window.paint();
    }
    const double peakAfter = statusBytes("VmHWM");
    const auto entries = static_cast<double>(window.listedFiles());
    if (entries != static_cast<double>(visiblePictures(n))) {
        std::fprintf(stderr, "%s: the window listed %.0f files\n", argv[0], entries);
        return 1;
    }
    std::printf("memory_peak_per_entry_first %.1f\n", (peakFirst - peakBefore) / entries);
    std::printf("memory_peak_per_entry %.1f\n", (peakAfter - peakBefore) / entries);
    return 0;
}
