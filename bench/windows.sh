#!/usr/bin/env bash
# Runs the Windows program's benchmarks of a Windows build tree under Wine, on a virtual
# display of their own, writing their timed runs to the samples file (appended). Their
# fixtures are made here, on the Linux side, in a folder of their own under FIXTURES, and
# removed at the end: a fresh folder of 10,000 files for each rename run of every round
# (ROUNDS, 3 unless told), and a folder of 100,000 pictures (and 1,000 other files) to list.
# Wine would take minutes to make each: it looks through the whole folder for every name it
# makes.
#   bench/windows.sh WINDOWS_BUILD_DIR FIXTURES SAMPLES [ROUNDS [--only=TEXT,...]]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/.." && pwd)
build=$(cd "$1" && pwd)
fixtures=$(cd "$2" && pwd)/windows
samples=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
rounds=${4:-3}
shift $(($# < 4 ? $# : 4))
rename_files=10000
rename_contenders=4
listed_files=100000
binary=$build/bench/windows/windows_bench.exe
if [ ! -f "$binary" ]; then
    echo "$binary is not built (make windows builds it)" >&2
    exit 1
fi
mkdir -p "$fixtures"
trap 'rm -rf "$fixtures"' EXIT

# Empty files a0.jpg ... in each folder, the folders side by side.
make_rename_folder() {
    local folder=$1
    mkdir "$folder"
    cd "$folder"
    for ((i = 0; i < rename_files; i++)); do
        : >"a$i.jpg"
    done
}
echo "Making the Windows fixtures in $fixtures" >&2
for ((k = 0; k < rounds * rename_contenders; k++)); do
    make_rename_folder "$fixtures/rename-$rename_files-$k" &
done
(
    mkdir "$fixtures/list-$listed_files"
    cd "$fixtures/list-$listed_files"
    for ((i = 0; i < listed_files; i++)); do
        : >"IMG_$((20240000 + i)).jpg"
    done
    for ((i = 0; i < listed_files / 100; i++)); do
        : >"notes$i.txt"
    done
) &
wait
sync

# Wine shows the whole Linux tree as drive Z:.
windows_path() {
    echo "Z:${1//\//\\}"
}

# shellcheck source=scripts/wine-env.sh
source "$repository/scripts/wine-env.sh" "$build"
"$repository/scripts/wine-session.sh" "$build" \
    "${bastrel_wine[@]}" "$binary" --fixtures="$(windows_path "$fixtures")" \
    --samples="$(windows_path "$samples")" --rounds="$rounds" "$@"
