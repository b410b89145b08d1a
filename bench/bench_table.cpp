// Prints the table of the benchmark figures against their references and targets, from
// the result folder of run.sh: samples.txt, whose lines are "NAME ROUND VALUE" (times in
// milliseconds) or "NAME ROUND error TEXT", and notes.txt, whose lines are "KEY TEXT".
// A ratio is taken round by round, between runs that took turns, and shown as the median
// of those ratios with their range.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

struct Figure {
    std::map<int, double> rounds;  // round → value
    QString error;
};

struct Results {
    std::map<QString, Figure> figures;
    std::map<QString, QString> notes;
};

Results readResults(const QDir& folder) {
    Results results;
    QFile samples(folder.filePath("samples.txt"));
    if (samples.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream lines(&samples);
        while (!lines.atEnd()) {
            const QStringList parts = lines.readLine().split(' ', Qt::SkipEmptyParts);
            if (parts.size() >= 3 && parts[2] == "error") {
                results.figures[parts[0]].error = parts.mid(3).join(' ');
            } else if (parts.size() == 3) {
                results.figures[parts[0]].rounds[parts[1].toInt()] = parts[2].toDouble();
            }
        }
    }
    QFile notes(folder.filePath("notes.txt"));
    if (notes.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream lines(&notes);
        while (!lines.atEnd()) {
            const QString line = lines.readLine();
            const qsizetype blank = line.indexOf(' ');
            if (blank > 0) {
                results.notes[line.left(blank)] = line.mid(blank + 1);
            }
        }
    }
    return results;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

enum class Target { none, atMost, below };

struct Row {
    QString figure;
    QString measured;       // a figure name
    QStringList reference;  // figure names whose values of one round add up; or none
    QString against;        // what the reference is; {KEY} stands for a note
    Target target = Target::none;
    double limit = 0;
    QString unit = QStringLiteral("ms");
    // The measured figure's slowest round against the median of its rounds, in place of a
    // ratio to a reference.
    bool slowestRound = false;
};

QString number(double value) {
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
    return QString::number(value, 'f', decimals);
}

QString targetText(const Row& row) {
    const QString limit = QString::number(row.limit);
    const QString suffix = row.reference.isEmpty() && !row.slowestRound ? " " + row.unit : " ×";
    switch (row.target) {
        case Target::atMost:
            return "≤ " + limit + suffix;
        case Target::below:
            return "< " + limit + suffix;
        case Target::none:
            break;
    }
    return "—";
}

QString withNotes(QString text, const Results& results) {
    for (const auto& [key, value] : results.notes) {
        text.replace('{' + key + '}', value);
    }
    return text;
}

// "(0.98–1.10, 5 rounds)"
QString spread(const std::vector<double>& values, int decimals) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("(%1–%2, %3 %4)")
        .arg(*low, 0, 'f', decimals)
        .arg(*high, 0, 'f', decimals)
        .arg(values.size())
        .arg(values.size() == 1 ? "round" : "rounds");
}

QString judged(const Row& row, double value) {
    switch (row.target) {
        case Target::atMost:
            return value <= row.limit ? "PASS" : "FAIL";
        case Target::below:
            return value < row.limit ? "PASS" : "FAIL";
        case Target::none:
            break;
    }
    return "info";
}

QStringList cells(const Row& row, const Results& results) {
    const QString against = withNotes(row.against, results);
    const QString failed = row.target == Target::none ? "—" : "FAIL";
    QStringList names = row.reference;
    names.prepend(row.measured);
    for (const QString& name : names) {
        const auto figure = results.figures.find(name);
        if (figure == results.figures.end()) {
            return {row.figure, "not measured", against, "—", targetText(row), "—"};
        }
        if (!figure->second.error.isEmpty()) {
            const QString text = name + " went wrong: " + figure->second.error;
            return {row.figure, text, against, "—", targetText(row), failed};
        }
    }
    const Figure& measured = results.figures.at(row.measured);
    std::vector<double> values;
    std::vector<double> references;
    std::vector<double> ratios;
    for (const auto& [round, value] : measured.rounds) {
        double reference = 0;
        bool complete = true;
        for (const QString& name : row.reference) {
            const auto& rounds = results.figures.at(name).rounds;
            const auto found = rounds.find(round);
            complete = complete && found != rounds.end();
            reference += complete ? found->second : 0;
        }
        if (complete) {
            values.push_back(value);
            references.push_back(reference);
            ratios.push_back(row.reference.isEmpty() ? value : value / reference);
        }
    }
    if (values.empty()) {
        return {row.figure, "no rounds in common", against, "—", targetText(row), failed};
    }
    const QString unit = " " + row.unit;
    if (row.slowestRound) {
        const double middle = median(values);
        const double slowest = *std::max_element(values.begin(), values.end());
        return {
            row.figure,
            "slowest " + number(slowest) + unit,
            against + ": " + number(middle) + unit,
            QStringLiteral("%1 × (%2 rounds)").arg(slowest / middle, 0, 'f', 2).arg(values.size()),
            "≤ " + QString::number(row.limit) + " ×",
            judged(row, slowest / middle)};
    }
    if (row.reference.isEmpty()) {
        const double value = median(values);
        return {row.figure,      number(value) + unit + " " + spread(values, 1),
                against,         "—",
                targetText(row), judged(row, value)};
    }
    const double ratio = median(ratios);
    return {row.figure,
            number(median(values)) + unit,
            against + ": " + number(median(references)) + unit,
            QStringLiteral("%1 × ").arg(ratio, 0, 'f', 2) + spread(ratios, 2),
            targetText(row),
            judged(row, ratio)};
}

QString thousands(std::int64_t n) {
    QLocale english(QLocale::English);
    return english.toString(static_cast<qlonglong>(n));
}

// The Windows program under Wine (bench/windows.sh).
void addWindowsRows(std::vector<Row>& all) {
    const QString calls =
        "bare loop of the calls the Windows adapter must make per file under Wine, through the "
        "folder's handle: NtCreateFile(old), GetFileType, 2 NtQueryInformationFile (id, "
        "attributes), NtSetInformationFile(attributes) where the file bears any; the new name "
        "reserved: NtCreateFile(FILE_CREATE), NtQueryInformationFile(id), NtClose; proved still "
        "the reservation: NtCreateFile, 2 NtQueryInformationFile (id, links), NtClose; "
        "NtSetInformationFile(rename); looked after: NtCreateFile(new), "
        "NtQueryInformationFile(id), NtClose; NtClose(old)";
    const QString core =
        "Windows under Wine: rename run through the core, nothing ticked, 10,000 files";
    all.push_back({core,
                   "windows_core_run/10000",
                   {"windows_floor_adapter_calls/10000"},
                   calls,
                   Target::atMost,
                   1.2});
    all.push_back({core,
                   "windows_core_run/10000",
                   {"windows_floor_movefileexw/10000"},
                   "bare MoveFileExW(old, new, 0) loop by paths: 1 call per file"});
    const QString window =
        "Windows under Wine: rename run through the real Win32 window, nothing ticked, 10,000 "
        "files";
    all.push_back({window,
                   "windows_window_run/10000",
                   {"windows_floor_adapter_calls/10000"},
                   "the bare loop of the adapter's calls, as above",
                   Target::atMost,
                   1.2});
    all.push_back({window,
                   "windows_window_run/10000",
                   {"windows_core_run/10000"},
                   "the run through the core"});
    all.push_back({window,
                   "windows_window_run/10000",
                   {"windows_floor_movefileexw/10000"},
                   "the bare MoveFileExW loop"});
    const QString floor =
        "bare FindFirstFileExW loop (FindExInfoBasic, FIND_FIRST_EX_LARGE_FETCH) over the same "
        "folder, counting the names that end in .jpg; no name kept, no sort";
    all.push_back({"Windows under Wine: keystroke in oldname, 100,000 files (whole window chain)",
                   "windows_keystroke/100000",
                   {"windows_floor_findfirstfileexw/100000"},
                   floor,
                   Target::atMost,
                   1.2});
    all.push_back({"Windows under Wine: folder reader alone (listMatchingFiles), 100,000 files",
                   "windows_reader/100000",
                   {"windows_floor_findfirstfileexw/100000"},
                   "the bare FindFirstFileExW loop"});
}

std::vector<Row> rows() {
    std::vector<Row> all;
    for (const std::int64_t n : {10'000, 100'000}) {
        const QString size = "/" + QString::number(n);
        const QString files = thousands(n) + " files";
        const QString core = "Rename run through the core, nothing ticked, " + files;
        all.push_back({core,
                       "core_run" + size,
                       {"floor_core_calls" + size},
                       "bare loop of the calls the core must make per file: statx, getxattrat, "
                       "renameat2(RENAME_NOREPLACE), through the folder's descriptor",
                       Target::atMost,
                       1.1});
        all.push_back({core,
                       "core_run" + size,
                       {"floor_renameat2" + size},
                       "bare renameat2(dirfd, RENAME_NOREPLACE) loop: 1 call per file"});
        all.push_back({core,
                       "core_run" + size,
                       {"perl_rename" + size},
                       "perl rename {version_rename}, same renames: 2 calls per file, stat(new) "
                       "then rename(old, new), a check that can race and replace"});
        all.push_back({core,
                       "core_run" + size,
                       {"mmv" + size},
                       "mmv {version_mmv}, same renames: 2 calls per file, lstat(old) then "
                       "rename(old, new), after one read of the folder"});
        if (n == 10'000) {
            all.push_back({core,
                           "core_run" + size,
                           {"mv_loop" + size},
                           "a bash loop of mv -n, same renames: a process per file"});
        }
        all.push_back({"Rename run through the core, read-only + hidden ticked, " + files,
                       "core_readonly_hidden" + size,
                       {"floor_readonly_hidden" + size},
                       "bare loop of fstatat + getxattr, renameat2, setxattr + fchmodat",
                       Target::atMost,
                       1.2});
        all.push_back({"Rename run through the real window, nothing ticked, " + files,
                       "window_run" + size,
                       {"core_run" + size},
                       "the run through the core",
                       Target::atMost,
                       1.1});
    }
    const QString loaded =
        "nothing ticked, 100,000 files, every core kept busy by a process of its own";
    all.push_back({"Rename run through the real window, " + loaded,
                   "window_run_loaded/100000",
                   {},
                   "the median of the same rounds",
                   Target::atMost,
                   1.5,
                   QStringLiteral("ms"),
                   true});
    all.push_back({"Rename run through the real window, " + loaded,
                   "window_run_loaded/100000",
                   {"core_run_loaded/100000"},
                   "the run through the core under the same load"});
    for (const std::int64_t n : {10'000, 100'000, 1'000'000}) {
        const QString size = "/" + QString::number(n);
        const QString files = thousands(n) + " files";
        const QString reread = "File list re-read, " + files + ", all match";
        const QString floor =
            "the floor: getdents64 on one thread, getxattrat of each listed name "
            "on 8 more as the names come; no name kept, no sort";
        const Target target = n >= 100'000 ? Target::atMost : Target::none;
        all.push_back({reread, "reread" + size, {"floor_overlapped" + size}, floor, target, 1.2});
        all.push_back({reread,
                       "reread" + size,
                       {"floor_one_thread" + size},
                       "the floor's reads one after another on one thread"});
        if (n <= 100'000) {
            all.push_back({reread,
                           "reread" + size,
                           {"find_sort" + size},
                           "find \\| sort -V (other work: two processes, dot-names listed, "
                           "no attribute read)"});
        }
        all.push_back({"Folder reader alone (listMatchingFiles), " + files + ", all match",
                       "reader_alone" + size,
                       {"floor_overlapped" + size},
                       "the floor",
                       target,
                       1.2});
        if (n == 100'000) {
            all.push_back({"File list re-read, " + files + ", 1 % match",
                           "reread_one_percent" + size,
                           {"floor_overlapped_one_percent" + size},
                           "the floor for the same pattern"});
        }
        if (n >= 100'000) {
            all.push_back({"Keystroke in oldname, " + files + " (whole window chain)",
                           "keystroke" + size,
                           {"floor_overlapped" + size},
                           "the floor",
                           Target::atMost,
                           1.2});
        }
    }
    all.push_back({"Start-up in a folder of 100,000 files, to the first paint (offscreen)",
                   "startup_list/100000",
                   {"startup_empty", "reread_fresh/100000"},
                   "start-up in an empty folder + one read of the folder in a fresh process",
                   Target::atMost,
                   1.3});
    all.push_back({"Start-up to the first paint, X11 (Xvfb + openbox)",
                   "x11_startup/bastrel",
                   {"x11_startup/minimal_label"},
                   "a minimal Qt window with one label",
                   Target::atMost,
                   1.3});
    all.push_back({"Start-up to the first paint, X11 (Xvfb + openbox)",
                   "x11_startup/bastrel",
                   {"x11_startup/minimal"},
                   "a minimal Qt window without text"});
    all.push_back({"Peak memory per listed entry over ten re-reads, 100,000 files",
                   "memory_peak_per_entry",
                   {},
                   "growth of the peak resident size over the empty window",
                   Target::atMost,
                   120,
                   "B"});
    all.push_back({"Peak memory per listed entry after the first read, 100,000 files",
                   "memory_peak_per_entry_first",
                   {},
                   "the same after opening the folder",
                   Target::none,
                   0,
                   "B"});
    addWindowsRows(all);
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESULT_FOLDER\n", argv[0]);
        return 2;
    }
    const Results results = readResults(QDir(QString::fromLocal8Bit(argv[1])));
    QTextStream out(stdout);
    out << "| Figure | Bastrel | Against | Ratio (range over paired rounds) | Target | Result |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const Row& row : rows()) {
        out << "| " << cells(row, results).join(" | ") << " |\n";
    }
    return 0;
}
