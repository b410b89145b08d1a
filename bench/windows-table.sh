#!/usr/bin/env bash
# Runs the Windows program's benchmarks alone under Wine and prints their rows of the table.
#   bench/windows-table.sh BUILD_DIR WINDOWS_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
results=$build/bench-results-windows
temporary=${TMPDIR:-/tmp}
if [ "$(stat -c %d "$temporary")" != "$(stat -c %d "$build")" ]; then
    temporary=$build
fi
fixtures=$(mktemp -d "$temporary/bastrel-bench-windows.XXXXXX")
trap 'rm -rf "$fixtures"' EXIT
rm -rf "$results"
mkdir -p "$results"
: >"$results/samples.txt"
: >"$results/notes.txt"
"$here/windows.sh" "$2" "$fixtures" "$results/samples.txt"
"$build/bench/bench_table" "$results" | grep -E '^\| (Figure|---|Windows)'
