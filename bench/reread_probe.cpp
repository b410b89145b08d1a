// One read of a listing folder by a file list in a fresh process, as a start-up in that
// folder pays it: the list is made in the working folder with the pattern "*.jpg", then
// its folder is written. Prints the milliseconds of that one read.
//
//   reread_probe FOLDER
#include <QApplication>
#include <chrono>
#include <cstdio>

#include "bench/file_list_subject.h"
#include "bench/offscreen.h"

int main(int argc, char* argv[]) {
    bastrel::bench::useOffscreenByDefault();
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    bastrel::bench::FileListSubject list(std::filesystem::current_path());
    list.setPattern(QStringLiteral("*.jpg"));
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t listed = list.setFolder(argv[1]);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (listed == 0) {
        std::fprintf(stderr, "%s: nothing listed in %s\n", argv[0], argv[1]);
        return 1;
    }
    std::printf("%.3f\n", took.count());
    return 0;
}
