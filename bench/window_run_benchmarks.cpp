#include "window_run_benchmarks.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bench_window.h"
#include "offscreen.h"
#include "paint_counter.h"
#include "progress_label.h"

namespace bastrel::bench {

namespace {

// Sets the prefix of the next scheme and clicks Rename, as a user would.
void windowRun(benchmark::State& state, RenameFixture* fixture) {
    BenchWindow bench;
    form::MainForm& form = bench.form();
    form.Dir1.setPath(fixture->folder());
    auto* label2 = bench.widget<ProgressLabel>("Label2");
    PaintCounter labelPaints;
    label2->installEventFilter(&labelPaints);
    std::int64_t files = 0;
    const QString finalProgress =
        QStringLiteral("%1 из %1").arg(static_cast<qlonglong>(fixture->size()));
    for (auto _ : state) {
        settleFileSystem(state);
        form.newname1.userEdited(fixture->next().prefix);
        const int boxesBefore = bench.messages->shown;
        bench.widget<QPushButton>("Command1")->click();
        const bool renamed = fixture->advance();
        files += fixture->size();
        const char* fault =
            !renamed ? "the run left files with their old names"
            : bench.messages->shown != boxesBefore + 1
                ? "the run showed a box beside its confirmation"
            : form.File1.count() != fixture->size() ? "the refreshed list does not hold every file"
            : label2->progressText() != finalProgress ? "the label does not read N из N"
                                                      : nullptr;
        if (fault != nullptr) {
            state.SkipWithError(fault);
            break;
        }
    }
    state.counters["label_paints_per_file"] =
        files == 0 ? 0.0 : static_cast<double>(labelPaints.paints) / static_cast<double>(files);
}

}  // namespace

std::shared_ptr<void> prepareWindowRuns(int& argc, char** argv) {
    useOffscreenByDefault();
    return std::make_shared<QApplication>(argc, argv);
}

void addWindowRun(const std::string& name, RenameFixture* fixture) {
    benchmark::RegisterBenchmark(name.c_str(), windowRun, fixture)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace bastrel::bench
