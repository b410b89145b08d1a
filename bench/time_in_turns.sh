#!/usr/bin/env bash
# Times whole processes in turns, as the benchmark binaries time their contenders: one
# run of each per round, the order turning from round to round, after one warm-up round
# that is not written down. Appends "NAME ROUND MILLISECONDS" lines to the samples file.
#
#   time_in_turns.sh ROUNDS SAMPLES CONTENDER...
#
# Each contender is one argument of tab-separated fields: NAME, KIND, FOLDER, then the
# program and its arguments. KIND "wall" takes the process's wall time from its start to
# its end; "printed" takes the milliseconds that the program prints. A run that ends
# with a status other than 0 is written down as an error.
set -uo pipefail

rounds=$1 samples=$2
shift 2
contenders=("$@")
count=${#contenders[@]}
failed=()

now_us() { echo "${EPOCHREALTIME/./}"; }

run_one() {
    local round=$1 fields name kind folder start output status
    IFS=$'\t' read -r -a fields <<<"$2"
    name=${fields[0]} kind=${fields[1]} folder=${fields[2]}
    start=$(now_us)
    output=$(cd "$folder" && exec "${fields[@]:3}" </dev/null 2>>"$samples.log")
    status=$?
    local took=$(($(now_us) - start))
    [ "$round" -lt 0 ] && return "$status"
    if [ "$status" -ne 0 ]; then
        echo "$name $round error ended with status $status" >>"$samples"
        return "$status"
    fi
    if [ "$kind" = printed ]; then
        echo "$name $round $output" >>"$samples"
    else
        echo "$name $round $((took / 1000)).$(printf '%03d' $((took % 1000)))" >>"$samples"
    fi
}

for ((round = -1; round < rounds; round++)); do
    turn=$(((round + 1) / 2))
    for ((i = 0; i < count; i++)); do
        if (((round + 1) % 2 == 1)); then
            index=$(((count - 1 - i + turn) % count))
        else
            index=$(((i + turn) % count))
        fi
        [ -n "${failed[index]:-}" ] && continue
        run_one "$round" "${contenders[index]}" || failed[index]=1
    done
done
