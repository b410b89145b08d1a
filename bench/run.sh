#!/usr/bin/env bash
# Runs the benchmarks of a build and prints one table of the figures against their
# references and targets, all measured in this one run so that the machine's noise
# cancels in the ratios. The fixtures go to a temporary folder inside the build folder,
# on the build's file system, and are removed at the end; the raw results stay in
# BUILD_DIR/bench-results.
#
#   bench/run.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
binaries=$build/bench
here=$(cd "$(dirname "$0")" && pwd)
results=$build/bench-results
startup_runs=21
shell_runs=3

rm -rf "$results"
mkdir -p "$results"
fixtures=$(mktemp -d "$build/bench-fixtures.XXXXXX")
trap 'rm -rf "$fixtures"' EXIT

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$fixtures/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "Making the fixtures in $fixtures" >&2
"$here/make_fixtures.sh" "$fixtures"
# The programs start on their working folder; the probes start in a small one.
mkdir "$fixtures/empty"
cd "$fixtures/empty"

values=$results/values.txt
: >"$values"

# A Google Benchmark binary, with medians and spreads over interleaved repetitions. With
# ONE_CPU set, it runs pinned to that processor, and its results are tagged "one_cpu".
run_benchmark() {
    local name=$1 repetitions=$2 output=$1 pin=()
    shift 2
    if [ ! -x "$binaries/$name" ]; then
        echo "Skipping $name: not built" >&2
        return
    fi
    if [ -n "${ONE_CPU:-}" ]; then
        output=$name.one_cpu
        pin=(taskset -c "$ONE_CPU")
    fi
    echo "Running $output" >&2
    "${pin[@]}" "$binaries/$name" --fixtures="$fixtures" \
        --benchmark_repetitions="$repetitions" \
        --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true \
        --benchmark_out="$results/$output.json" --benchmark_out_format=json \
        "$@" >"$results/$output.log" 2>&1
}

# The first processor that this process may run on.
first_cpu() { awk '/^Cpus_allowed_list/ { split($2, cpus, /[-,]/); print cpus[1] }' /proc/self/status; }

now_us() { echo "${EPOCHREALTIME/./}"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The rename that a user would type in a shell, over the 10,000-file folder, back and
# forth between two prefixes.
shell_loop() {
    local folder=$1 prefix=$2
    (
        cd "$folder"
        i=0
        for f in *; do
            mv -n "$f" "$prefix$i.jpg"
            i=$((i + 1))
        done
    )
}

time_shell_loop() {
    local folder=$fixtures/shell-10000 prefixes=(b a) run start
    echo "Timing the mv -n loop" >&2
    for ((run = 0; run < shell_runs; run++)); do
        start=$(now_us)
        shell_loop "$folder" "${prefixes[run % 2]}"
        echo $((($(now_us) - start) / 1000))
    done | median | sed 's|^|shell_mv_loop/10000 |' >>"$values"
}

# Whole-process wall time to the first painted window, the programs taking turns: the
# program's own start-up, the least window, and the least window with one line of text.
time_startup() {
    local probe run start
    local -A probes=([bastrel]="startup_probe" [minimal]="minimal_window_probe"
        [minimal_label]="minimal_window_probe --label")
    for probe in startup_probe minimal_window_probe; do
        if [ ! -x "$binaries/$probe" ]; then
            echo "Skipping the start-up: $probe not built" >&2
            return
        fi
    done
    echo "Timing the start-up" >&2
    cd "$fixtures/small"
    for ((run = 0; run < startup_runs; run++)); do
        for probe in bastrel minimal minimal_label; do
            start=$(now_us)
            # shellcheck disable=SC2086 # the command holds its argument
            "$binaries"/${probes[$probe]} >/dev/null 2>&1
            echo "$probe $(($(now_us) - start))"
        done
    done >"$results/startup.txt"
    cd "$fixtures/empty"
    for probe in bastrel minimal minimal_label; do
        awk -v p="$probe" '$1 == p { print $2 / 1000 }' "$results/startup.txt" | median |
            sed "s|^|startup/$probe |"
    done >>"$values"
}

measure_memory() {
    if [ ! -x "$binaries/memory_probe" ]; then
        echo "Skipping the memory: memory_probe not built" >&2
        return
    fi
    echo "Measuring the memory" >&2
    "$binaries/memory_probe" --fixtures="$fixtures" 2>"$results/memory_probe.log" >>"$values"
}

run_benchmark file_list_bench 5 --benchmark_min_time=0.2
# The file list may spread its attribute reads over the cores; the floors use one.
ONE_CPU=$(first_cpu) run_benchmark file_list_bench 5 --benchmark_min_time=0.2 \
    --benchmark_filter='(reread_all|reread_one_percent|floor_readdir|floor_readdir_xattr)/100000'
run_benchmark keystroke_bench 5 --benchmark_min_time=0.2
run_benchmark rename_run_bench 3
time_shell_loop
time_startup
measure_memory

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
echo
version=$(git -C "$here" describe --always --dirty 2>/dev/null || echo unknown)
echo "Bastrel benchmarks at $version, $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) CPUs ($cpu);" \
    "Linux $(uname -r); fixtures on $(df --output=fstype "$fixtures" | tail -1)"
echo "Medians over interleaved repetitions (± coefficient of variation);" \
    "start-up: median of $startup_runs runs each; mv loop: median of $shell_runs runs."
echo
if [ -x "$binaries/bench_table" ]; then
    "$binaries/bench_table" "$results"
else
    echo "bench_table is not built (it needs Qt); the figures are in $results"
fi
echo
grep -m 1 -h "adapter calls per file" "$results/rename_run_bench.log" 2>/dev/null || true
echo "Raw results: $results"
