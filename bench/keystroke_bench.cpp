// One keystroke in the pattern box over a large folder, through the whole chain: the
// pattern write, the re-read of the file list, the update of the Rename button and the
// paint of the window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "bench_window.h"
#include "fixtures.h"
#include "offscreen.h"
#include "paint_counter.h"
#include "run_benchmarks.h"

namespace {

using namespace bastrel;

// The keystrokes alternate between typing "*" in front of "*.jpg" and taking it away
// again, so that every keystroke lists every picture.
void keystroke(benchmark::State& state, const std::filesystem::path& folder,
               std::int64_t expected) {
    bench::BenchWindow bench;
    form::MainForm& form = bench.form();
    form.Dir1.setPath(folder);
    QLineEdit* edit = bench.widget<QComboBox>("oldname")->lineEdit();
    edit->setFocus();
    edit->setCursorPosition(0);
    QApplication::processEvents();
    bench::PaintCounter listPaints;
    bench.widget<QListView>("File1")->viewport()->installEventFilter(&listPaints);

    bool starTyped = false;
    std::int64_t keystrokes = 0;
    for (auto _ : state) {
        if (starTyped) {
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            QTest::keyClick(edit, Qt::Key_Asterisk, Qt::NoModifier);
        }
        QApplication::processEvents();
        starTyped = !starTyped;
        ++keystrokes;
        const std::string expectedPattern = starTyped ? "**.jpg" : "*.jpg";
        if (form.File1.pattern() != expectedPattern || form.File1.count() != expected) {
            state.SkipWithError("the keystroke did not reach the file list");
            break;
        }
    }
    state.counters["list_paints_per_keystroke"] =
        keystrokes == 0 ? 0.0 : static_cast<double>(listPaints.paints) / keystrokes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = bench::takeFixtureRoot(argc, argv);
    bench::useOffscreenByDefault();
    QApplication application(argc, argv);
    for (const std::int64_t n : bench::fixtureSizes) {
        benchmark::RegisterBenchmark(("keystroke/" + std::to_string(n)).c_str(), keystroke,
                                     bench::listingFolder(root, n), bench::visiblePictures(n))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return bastrel::bench::runRegisteredBenchmarks(argc, argv);
}
