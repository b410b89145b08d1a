// Prints the table of the benchmark figures against their references and targets, from
// the result folder of run.sh: the JSON files of the benchmark binaries and values.txt,
// whose lines are "name value" (times in milliseconds).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

struct Figure {
    double value = 0;              // milliseconds, or the unit of a value line
    std::optional<double> spread;  // coefficient of variation over the repetitions
};

using Figures = std::map<QString, Figure>;

double toMilliseconds(double time, const QString& unit) {
    if (unit == "ns") {
        return time / 1e6;
    }
    if (unit == "us") {
        return time / 1e3;
    }
    return unit == "s" ? time * 1e3 : time;
}

// "reread_all/100000/real_time" is "reread_all/100000".
QString figureName(QString runName) {
    if (runName.endsWith("/real_time")) {
        runName.chop(QStringLiteral("/real_time").size());
    }
    return runName;
}

// A file named NAME.TAG.json holds figures that are told apart as "TAG:figure".
void readBenchmarkResults(const QString& file, Figures& figures) {
    const QString stem = QFileInfo(file).completeBaseName();
    const qsizetype dot = stem.indexOf('.');
    const QString tag = dot < 0 ? QString() : stem.mid(dot + 1) + ':';
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        return;
    }
    const QJsonArray runs = QJsonDocument::fromJson(input.readAll())["benchmarks"].toArray();
    for (const QJsonValue& value : runs) {
        const QJsonObject run = value.toObject();
        if (run["error_occurred"].toBool()) {
            continue;
        }
        const QString name = tag + figureName(run["run_name"].toString());
        const QString aggregate = run["aggregate_name"].toString();
        const double time =
            toMilliseconds(run["real_time"].toDouble(), run["time_unit"].toString());
        if (aggregate == "median" || (aggregate.isEmpty() && !figures.contains(name))) {
            figures[name].value = time;
        } else if (aggregate == "cv") {
            figures[name].spread = run["real_time"].toDouble();
        }
    }
}

void readValues(const QString& file, Figures& figures) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    QTextStream lines(&input);
    while (!lines.atEnd()) {
        const QStringList parts = lines.readLine().split(' ', Qt::SkipEmptyParts);
        if (parts.size() == 2) {
            figures[parts[0]].value = parts[1].toDouble();
        }
    }
}

QString withSpread(const QString& text, const Figure& figure) {
    if (!figure.spread) {
        return text;
    }
    return QStringLiteral("%1 ±%2 %").arg(text).arg(*figure.spread * 100, 0, 'f', 0);
}

QString milliseconds(const Figure& figure) {
    const double ms = figure.value;
    const int decimals = ms >= 100 ? 0 : ms >= 10 ? 1 : 2;
    return withSpread(QStringLiteral("%1 ms").arg(ms, 0, 'f', decimals), figure);
}

enum class Target { none, atMost, below };

struct Row {
    QString figure;
    QString measured;   // a figure name
    QString reference;  // a figure name, or empty for a value against the limit itself
    QString against;    // what the reference is, for the reader
    Target target = Target::none;
    double limit = 0;
    QString unit = "ms";
};

QString targetText(const Row& row) {
    const QString limit = QString::number(row.limit);
    const QString suffix = row.reference.isEmpty() ? " " + row.unit : " ×";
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

QStringList cells(const Row& row, const Figures& figures) {
    const auto measured = figures.find(row.measured);
    const auto reference = row.reference.isEmpty() ? figures.end() : figures.find(row.reference);
    const bool hasReference = row.reference.isEmpty() || reference != figures.end();
    if (measured == figures.end() || !hasReference) {
        return {row.figure, "not measured", row.against, "—", targetText(row), "—"};
    }
    QString shown;
    QString against = row.against;
    double compared = measured->second.value;
    QString ratio = "—";
    if (row.reference.isEmpty()) {
        shown = withSpread(QStringLiteral("%1 %2").arg(compared, 0, 'f', 1).arg(row.unit),
                           measured->second);
    } else {
        shown = milliseconds(measured->second);
        against += ": " + milliseconds(reference->second);
        compared = measured->second.value / reference->second.value;
        ratio = QStringLiteral("%1 ×").arg(compared, 0, 'f', 2);
    }
    QString result = "info";
    if (row.target == Target::atMost) {
        result = compared <= row.limit ? "PASS" : "FAIL";
    } else if (row.target == Target::below) {
        result = compared < row.limit ? "PASS" : "FAIL";
    }
    return {row.figure, shown, against, ratio, targetText(row), result};
}

std::vector<Row> rows() {
    const QString big = "100000";
    const QString small = "10000";
    return {
        {"File list re-read, 100,000 files, all match", "reread_all/" + big,
         "floor_readdir_xattr/" + big, "readdir + getxattr floor", Target::atMost, 1.3},
        {"File list re-read, 100,000 files, all match", "reread_all/" + big, "find_sort_all/" + big,
         "find \\| sort -V", Target::below, 1},
        {"File list re-read, 100,000 files, 1 % match", "reread_one_percent/" + big,
         "floor_readdir/" + big, "bare readdir floor", Target::atMost, 2},
        {"File list re-read, 100,000 files, all match, on one CPU", "one_cpu:reread_all/" + big,
         "one_cpu:floor_readdir_xattr/" + big, "readdir + getxattr floor"},
        {"File list re-read, 100,000 files, 1 % match, on one CPU",
         "one_cpu:reread_one_percent/" + big, "one_cpu:floor_readdir/" + big, "bare readdir floor"},
        {"File list re-read, 10,000 files, all match", "reread_all/" + small,
         "floor_readdir_xattr/" + small, "readdir + getxattr floor"},
        {"File list re-read, 10,000 files, 1 % match", "reread_one_percent/" + small,
         "floor_readdir/" + small, "bare readdir floor"},
        {"Keystroke in oldname, 100,000 files (whole chain, painted)", "keystroke/" + big,
         "reread_all/" + big, "the re-read alone"},
        {"Rename run, core, 100,000 files", "core_run/" + big, "floor_adapter_calls/" + big,
         "the adapter's system calls, bare", Target::atMost, 1.2},
        {"Rename run, real window, 100,000 files", "window_run/" + big,
         "floor_adapter_calls/" + big, "the adapter's system calls, bare", Target::atMost, 2},
        {"Rename run, core, 10,000 files", "core_run/" + small, "floor_adapter_calls/" + small,
         "the adapter's system calls, bare", Target::atMost, 1.2},
        {"Rename run, real window, 10,000 files", "window_run/" + small,
         "floor_adapter_calls/" + small, "the adapter's system calls, bare", Target::atMost, 2},
        {"Rename run, core, 100,000 files", "core_run/" + big, "floor_needed_calls/" + big,
         "stat + getxattr + renameat2 per file"},
        {"Rename run, core, 10,000 files", "core_run/" + small, "shell_mv_loop/" + small,
         "for f in *; do mv -n ...; done"},
        {"Start-up to the first painted window", "startup/bastrel", "startup/minimal",
         "a minimal Qt Widgets window", Target::atMost, 1.5},
        {"Start-up to the first painted window", "startup/bastrel", "startup/minimal_label",
         "the minimal window with one label"},
        {"Peak memory per listed entry, 100,000 files",
         "memory_peak_bytes_per_entry",
         {},
         "the empty window",
         Target::atMost,
         200,
         "B"},
    };
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESULT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    Figures figures;
    for (const QString& file : folder.entryList({"*.json"}, QDir::Files, QDir::Name)) {
        readBenchmarkResults(folder.filePath(file), figures);
    }
    readValues(folder.filePath("values.txt"), figures);

    QTextStream out(stdout);
    out << "| Figure | Bastrel | Against | Ratio | Target | Result |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const Row& row : rows()) {
        out << "| " << cells(row, figures).join(" | ") << " |\n";
    }
    return 0;
}
