#!/usr/bin/env bash
# Runs the benchmarks of a build and prints one table of the figures against their
# references and targets. Every figure is measured in this one run, in rounds in which it
# takes turns with its references, so that a load on the machine falls on both sides
# alike; each ratio is the median of the ratios of the rounds, with their range.
#
# The fixtures go to a temporary folder under TMPDIR (/tmp without it) when that is on the
# build's file system, and into the build folder otherwise; they are removed at the end.
# The raw results stay in BUILD_DIR/bench-results.
#
# With a Windows build tree, the Windows program's rows are measured too, under Wine
# (bench/windows.sh).
#
#   bench/run.sh BUILD_DIR [WINDOWS_BUILD_DIR]
set -euo pipefail

started=$SECONDS
build=$(cd "${1:-build}" && pwd)
windows_build=${2:+$(cd "$2" && pwd)}
binaries=$build/bench
here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/.." && pwd)
results=$build/bench-results
startup_rounds=21
memory_rounds=3

for program in file-rename mmv Xvfb; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "$program is missing: scripts/install-deps.sh bench installs it" >&2
        exit 1
    fi
done
for binary in make_fixtures listing_bench rename_bench startup_probe reread_probe \
    memory_probe minimal_window_probe bench_table; do
    if [ ! -x "$binaries/$binary" ]; then
        echo "$binaries/$binary is not built (the benchmarks need the Qt program)" >&2
        exit 1
    fi
done

temporary=${TMPDIR:-/tmp}
if [ "$(stat -c %d "$temporary")" != "$(stat -c %d "$build")" ]; then
    echo "$temporary is not on the build's file system; the fixtures go to $build" >&2
    temporary=$build
fi
fixtures=$(mktemp -d "$temporary/bastrel-bench.XXXXXX")
trap 'echo "Removing the fixtures" >&2; rm -rf "$fixtures"' EXIT

rm -rf "$results"
mkdir -p "$results"
samples=$results/samples.txt
notes=$results/notes.txt
: >"$samples"
: >"$notes"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$fixtures/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "Making the fixtures in $fixtures" >&2
fixture_start=$SECONDS
"$binaries/make_fixtures" "$fixtures"
echo "fixtures_seconds $((SECONDS - fixture_start))" >>"$notes"
for package in rename mmv; do
    echo "version_$package $(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || echo '?')"
done >>"$notes"

# The programs start on their working folder: an empty one unless told otherwise.
empty=$fixtures/empty
cd "$empty"

run_binary() {
    local name=$1
    shift
    echo "Running $name (its progress: $results/$name.log)" >&2
    "$binaries/$name" --fixtures="$fixtures" --samples="$samples" "$@" \
        >>"$notes" 2>"$results/$name.log" || echo "$name failed: see $results/$name.log" >&2
}

tab=$'\t'
contender() {
    local IFS=$tab
    echo "$*"
}

run_binary listing_bench
run_binary rename_bench

if [ -n "$windows_build" ]; then
    echo "Running the Windows benchmarks under Wine (their progress: $results/windows.log)" >&2
    "$here/windows.sh" "$windows_build" "$fixtures" "$samples" >"$results/windows.log" 2>&1 ||
        echo "The Windows benchmarks failed: see $results/windows.log" >&2
fi

echo "Timing the start-up" >&2
"$here/time_in_turns.sh" "$startup_rounds" "$samples" \
    "$(contender startup_empty wall "$empty" "$binaries/startup_probe")" \
    "$(contender startup_list/100000 wall "$fixtures/list-100000" "$binaries/startup_probe")" \
    "$(contender reread_fresh/100000 printed "$empty" "$binaries/reread_probe" \
        "$fixtures/list-100000")"

echo "Timing the start-up on X11" >&2
QT_QPA_PLATFORM=xcb "$repository/scripts/x11-session.sh" \
    "$here/time_in_turns.sh" "$startup_rounds" "$samples" \
    "$(contender x11_startup/bastrel wall "$fixtures/small" "$binaries/startup_probe")" \
    "$(contender x11_startup/minimal_label wall "$empty" "$binaries/minimal_window_probe" --label)" \
    "$(contender x11_startup/minimal wall "$empty" "$binaries/minimal_window_probe")" \
    >"$results/x11.log" 2>&1 || echo "The X11 start-up was not timed: see $results/x11.log" >&2

echo "Measuring the memory" >&2
for ((round = 0; round < memory_rounds; round++)); do
    "$binaries/memory_probe" "$fixtures" 2>>"$results/memory_probe.log" |
        awk -v round="$round" '{ print $1, round, $2 }' >>"$samples"
done

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
version=$(git -C "$repository" describe --always --dirty 2>/dev/null || echo unknown)
load=$(cut -d' ' -f1-3 /proc/loadavg)
echo
echo "Bastrel benchmarks at $version, $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) CPUs ($cpu);" \
    "Linux $(uname -r); fixtures on $(df --output=fstype "$fixtures" | tail -1);" \
    "load average at the end $load."
echo "Each ratio: the median over rounds in which both sides took turns, with its range;" \
    "start-up: $startup_rounds rounds, memory: $memory_rounds runs."
echo
"$binaries/bench_table" "$results"
echo
sed -n 's/^adapter_calls\/100000 /The calls per file of the run through the core, nothing ticked: /p;
        s/^adapter_calls_readonly_hidden\/100000 /With read-only and hidden ticked: /p' "$notes"
echo "Fixtures made in $(awk '$1 == "fixtures_seconds" { print $2 }' "$notes") s;" \
    "the whole run took $((SECONDS - started)) s. Raw results: $results"
