#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each one for a bounded time,
# starting from its seed corpus in fuzz/corpus/<target>/. Fails when any target finds a
# crash, a sanitizer report, a leak, a slow input or a broken property.
#
#   FUZZ_SECONDS    run time of each target in seconds (default 60)
#   FUZZ_TARGETS    the targets to run, blank-separated (default: all four)
#   FUZZ_BUILD_DIR  build folder (default build-fuzz in the repository)
#
# Inputs that add coverage collect in $FUZZ_BUILD_DIR/corpus/<target>/ and are used again
# by the next run; the seed corpus is only read. A failing input is kept in
# $FUZZ_BUILD_DIR/artifacts/ and can be replayed by passing it to the fuzzer binary.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
read -r -a targets <<<"${FUZZ_TARGETS:-leading_number display_text file_pattern natural_order}"
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}

compiler=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$compiler" ]; then
    echo "clang++ is missing; scripts/install-deps.sh installs it." >&2
    exit 1
fi

cmake -S fuzz -B "$build_dir" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

mkdir -p "$build_dir/artifacts" "$build_dir/logs"
summary=()
failed=0
for target in "${targets[@]}"; do
    fuzzer="$build_dir/${target}_fuzzer"
    log="$build_dir/logs/$target.log"
    mkdir -p "$build_dir/corpus/$target"
    echo "Fuzzing $target for ${seconds}s (log: $log)"
    status=0
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build_dir/artifacts/$target-" \
        "$build_dir/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
    if [ "$status" -ne 0 ]; then
        failed=1
        summary+=("$(printf '%-16s FAILED (exit %d)' "$target" "$status")")
        echo "---- $target failed; the end of its log:" >&2
        tail -n 60 "$log" >&2
    else
        summary+=("$(printf '%-16s %12s runs' "$target" "${runs:-?}")")
    fi
done

echo "Fuzzing finished, ${seconds}s per target:"
printf '  %s\n' "${summary[@]}"
exit "$failed"
