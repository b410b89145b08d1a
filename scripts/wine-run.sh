#!/usr/bin/env bash
# Runs a Windows program of a build tree under Wine, in that tree's own prefix (made on first
# use). CMake's cross-compiling emulator: ctest and gtest_discover_tests start the Windows
# tests through it.
#   scripts/wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
program=$1
shift

# The build tree is the nearest folder above the program that holds CMakeCache.txt.
build_dir=$(cd "$(dirname "$program")" && pwd)
while [ ! -f "$build_dir/CMakeCache.txt" ]; do
    if [ "$build_dir" = / ]; then
        echo "wine-run.sh: $program is not inside a CMake build tree" >&2
        exit 1
    fi
    build_dir=$(dirname "$build_dir")
done
# shellcheck source=scripts/wine-env.sh
source "$scripts/wine-env.sh" "$build_dir"
"$scripts/wine-prefix.sh" "$build_dir"

# The persistent server of wine-session.sh, or else one that ends 10 s after its last program.
"$scripts/wine-server.sh" "$build_dir" 10

# msvcrt writes CR LF to a text stream; the test list is read line by line on Linux.
for argument in "$@"; do
    if [ "$argument" = --gtest_list_tests ]; then
        "${bastrel_wine[@]}" "$program" "$@" | tr -d '\r'
        exit "${PIPESTATUS[0]}"
    fi
done
exec "${bastrel_wine[@]}" "$program" "$@"
