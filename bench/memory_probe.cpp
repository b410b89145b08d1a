// The memory that the main window takes for a long file list: the peak and the resident
// size with the empty window shown, then again with the large listing folder open; the
// difference per listed entry is printed as "name value" lines.
#include <QApplication>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench_window.h"
#include "fixtures.h"
#include "offscreen.h"

namespace {

// A field of /proc/self/status in bytes ("VmHWM", "VmRSS").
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
    using namespace bastrel;
    const std::filesystem::path root = bench::takeFixtureRoot(argc, argv);
    bench::useOffscreenByDefault();
    QApplication application(argc, argv);

    bench::BenchWindow bench;  // starts on the working folder: run it in an empty one
    bench.window->repaint();
    const double peakBefore = statusBytes("VmHWM");
    const double residentBefore = statusBytes("VmRSS");
    const std::int64_t entriesBefore = bench.form().File1.count();

    bench.form().Dir1.setPath(bench::listingFolder(root, bench::fixtureSizes.back()));
    QApplication::processEvents();
    bench.window->repaint();
    const double peakAfter = statusBytes("VmHWM");
    const double residentAfter = statusBytes("VmRSS");
    const auto entries = static_cast<double>(bench.form().File1.count() - entriesBefore);

    std::printf("memory_entries %.0f\n", entries);
    std::printf("memory_peak_before_bytes %.0f\n", peakBefore);
    std::printf("memory_peak_after_bytes %.0f\n", peakAfter);
    std::printf("memory_peak_bytes_per_entry %.1f\n", (peakAfter - peakBefore) / entries);
    std::printf("memory_resident_bytes_per_entry %.1f\n",
                (residentAfter - residentBefore) / entries);
    return 0;
}
