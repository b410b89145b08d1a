#!/usr/bin/env bash
# The packages of one commit come out byte for byte the same from another fresh clone: at
# another path, with other file times, another umask, locale and time zone, and later. The
# packages of PACKAGE_DIR, made by `make package` in this checkout, are compared with those
# that scripts/make-packages.sh makes in a clone of its commit; when this checkout has changes
# that are not committed, its packages are not those of a commit, and two clones of the commit
# are compared instead. The clones build the whole of both packages: the Debian package with
# its Qt program, and the Windows zip with its program.
#   check-reproducible.sh PACKAGE_DIR [JOBS]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -d "$1" ]; then
    echo "usage: $0 PACKAGE_DIR [JOBS]" >&2
    exit 2
fi
packages=$(realpath "$1")
jobs=${2:-$(nproc)}
repository=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/bastrel-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
commit=$(git -C "$repository" rev-parse HEAD)
files="bastrel_1.0_amd64.deb bastrel-1.0-windows.zip windows/bastrel.exe"

# Makes the packages of the commit in a fresh clone at CLONE, under the umask, locale and
# time zone given after it, with every file of the clone dated FILE_TIME.
build_in_clone() {
    local clone=$1 file_time=$2
    shift 2
    (
        umask "$1"
        export LANG=$2 LANGUAGE=${2%%_*} TZ=$3
        unset LC_ALL
        git clone --quiet --no-checkout "$repository" "$clone"
        git -C "$clone" checkout --quiet --detach "$commit"
        find "$clone" -path "$clone/.git" -prune -o -exec touch -h -d "$file_time" {} +
        "$clone/scripts/make-packages.sh" "$clone/build-package" "$jobs"
    ) >"$work/$(basename "$clone").log" 2>&1 || {
        cat "$work/$(basename "$clone").log" >&2
        echo "FAIL: the packages could not be made in the clone $clone" >&2
        exit 1
    }
}

if [ -n "$(git -C "$repository" status --porcelain)" ]; then
    echo "This checkout has changes that are not committed: comparing two clones of $commit."
    first=$work/first-clone/bastrel
    build_in_clone "$first" '2001-02-03 04:05:06' 0002 en_GB.UTF-8 America/New_York
    first_packages=$first/build-package
else
    first_packages=$packages
fi
second=$work/a/second/clone/at/another/depth/bastrel-elsewhere
build_in_clone "$second" '2011-12-13 14:15:16' 0077 ru_RU.UTF-8 Asia/Vladivostok

failures=0
for file in $files; do
    one=$first_packages/$file
    other=$second/build-package/$file
    if [ -f "$one" ] && cmp -s "$one" "$other"; then
        echo "ok: $file is the same in both: $(stat -c %s "$one") bytes, sha256 $(sha256sum <"$one" | cut -d' ' -f1)"
    else
        echo "FAIL: $file differs between $one and $other" >&2
        case $file in
            *.deb) diff <(dpkg-deb -c "$one") <(dpkg-deb -c "$other") >&2 || true ;;
            *.zip) diff <(zipinfo -v "$one") <(zipinfo -v "$other") >&2 || true ;;
            *) cmp "$one" "$other" >&2 || true ;;
        esac
        failures=$((failures + 1))
    fi
done
if [ "$failures" -ne 0 ]; then
    echo "$failures of the packages differ between two builds of $commit" >&2
    exit 1
fi
echo "every package of $commit is reproducible"
