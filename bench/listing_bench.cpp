// Re-reading the file list after a write of its pattern, and a keystroke in oldname
// through the whole window, taking turns with the floor that does the same reads (the
// folder read on one thread, the hidden attribute of each name that the list would show
// read on eight more as the names come) and with the same reads on one thread, with the
// folder reader alone, and with the shell line find | sort -V, which does other work.
#include <QApplication>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_window.h"
#include "bench/file_list_subject.h"
#include "bench/fixtures.h"
#include "bench/listing_floor.h"
#include "bench/offscreen.h"
#include "bench/options.h"
#include "bench/programs.h"
#include "bench/turns.h"

namespace {

using namespace bastrel::bench;

std::string expect(std::int64_t got, std::int64_t wanted, const char* what) {
    if (got == wanted) {
        return {};
    }
    return std::string(what) + ": " + std::to_string(got) + " instead of " + std::to_string(wanted);
}

// Two spellings of one pattern, so that every write is a change.
struct PatternPair {
    QString spellings[2];
    std::string suffix;  // what the floors match
    std::int64_t listed;
};

// A file list that is re-read by writing the two spellings of a pattern in turn.
struct RereadList {
    std::unique_ptr<FileListSubject> list;
    int turn = 0;
};

// The contenders of one folder size; they keep the file list and the window that they
// work between their turns.
class ListingContenders {
public:
    ListingContenders(const std::filesystem::path& root, std::int64_t n)
        : folder_(listingFolder(root, n)), n_(n), size_("/" + std::to_string(n)) {}

    std::vector<Contender> contenders(std::ostream& notes) {
        const PatternPair all{{"*.jpg", "*.JPG"}, ".jpg", visiblePictures(n_)};
        const PatternPair onePercent{{"*00.jpg", "*00.JPG"}, "00.jpg", onePercentPictures(n_)};
        std::vector<Contender> list;
        addPattern(list, "", all, notes);
        if (n_ == 100'000) {
            addPattern(list, "_one_percent", onePercent, notes);
        }
        // Seconds at a million names, and information only: fewer rounds.
        list.push_back({.name = "floor_one_thread" + size_,
                        .run =
                            [this, all] {
                                return expect(oneThreadListingFloor(folder_, all.suffix),
                                              all.listed, "floor listed");
                            },
                        .rounds = 3});
        list.push_back({.name = "reader_alone" + size_, .run = [this, all] {
                            return expect(readMatchingFiles(folder_, all.spellings[0]), all.listed,
                                          "the reader listed");
                        }});
        if (n_ <= 100'000) {
            list.push_back({.name = "find_sort" + size_, .run = [this] { return findAndSort(); }});
        }
        if (n_ >= 100'000) {
            list.push_back({.name = "keystroke" + size_,
                            .prepare = [this] { makeWindow(); },
                            .run = [this, all] { return keystroke(all); }});
        }
        return list;
    }

private:
    void addPattern(std::vector<Contender>& list, const std::string& tag,
                    const PatternPair& pattern, std::ostream& notes) {
        const int threads = attributeReadThreads(folder_, pattern.spellings[0]);
        notes << "threads" << tag << size_ << ' ' << threads
              << (threads == 1 ? " thread" : " threads") << '\n';
        // Each pattern has a file list of its own, so that every re-read replaces a list as
        // long as its own.
        auto fileList = std::make_shared<RereadList>();
        list.push_back({.name = "reread" + tag + size_,
                        .prepare =
                            [this, fileList] {
                                if (!fileList->list) {
                                    fileList->list = std::make_unique<FileListSubject>(folder_);
                                }
                            },
                        .run =
                            [fileList, pattern] {
                                fileList->turn = 1 - fileList->turn;
                                const QString& spelling = pattern.spellings[fileList->turn];
                                return expect(fileList->list->setPattern(spelling), pattern.listed,
                                              "the file list listed");
                            }});
        list.push_back({.name = "floor_overlapped" + tag + size_, .run = [this, pattern] {
                            return expect(
                                overlappedListingFloor(folder_, pattern.suffix, floorHelperThreads),
                                pattern.listed, "floor listed");
                        }});
    }

    void makeWindow() {
        if (!window_) {
            window_ = std::make_unique<BenchWindow>();
            window_->openFolder(folder_);
            window_->focusPatternStart();
        }
    }

    // find also lists the dot-names, and sorts by the whole name.
    std::string findAndSort() {
        std::int64_t lines = 0;
        const std::string fault =
            runProgram({{"sh", "-c", "find . -maxdepth 1 -type f -iname '*.jpg' | sort -V"},
                        folder_,
                        "/dev/null",
                        &lines});
        return fault.empty() ? expect(lines, n_ + n_ / 100, "find listed") : fault;
    }

    // Types "*" in front of "*.jpg" and takes it away again, turn by turn, so that every
    // keystroke lists every picture.
    std::string keystroke(const PatternPair& all) {
        window_->typeInPattern(starTyped_);
        starTyped_ = !starTyped_;
        const QString pattern = starTyped_ ? "**.jpg" : "*.jpg";
        if (window_->filePattern() != pattern) {
            return "the keystroke did not reach the file list";
        }
        return expect(window_->listedFiles(), all.listed, "the window listed");
    }

    std::filesystem::path folder_;
    std::int64_t n_;
    std::string size_;
    std::unique_ptr<BenchWindow> window_;
    bool starTyped_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = takeOptions(argc, argv);
    useOffscreenByDefault();
    QApplication application(argc, argv);
    Samples samples(options.samples);
    for (const std::int64_t n : listingSizes) {
        ListingContenders contenders(options.fixtures, n);
        // Enough paired rounds for a steady median on a machine that others share.
        const int rounds = options.rounds > 0 ? options.rounds : n <= 100'000 ? 11 : 9;
        runInTurns(contenders.contenders(std::cout), rounds, 1, samples, options.only);
    }
    return 0;
}
