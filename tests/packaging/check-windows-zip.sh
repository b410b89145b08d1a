#!/usr/bin/env bash
# Checks what a Windows user unpacks from bastrel-<version>-windows.zip: the Windows build's
# program unchanged and a Russian readme.txt with CR LF line ends that Notepad reads as UTF-8.
# Without arguments it makes the zip through the build's windows_zip target from a stand-in
# program, in a throw-away build folder; with arguments it checks a zip made from that program.
# Usage: check-windows-zip.sh [bastrel-<version>-windows.zip bastrel.exe]
set -euo pipefail

repository=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/bastrel-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

if [ $# -eq 2 ]; then
    zip=$(realpath "$1")
    program=$(realpath "$2")
elif [ $# -eq 0 ]; then
    # Any bytes do: the zip must carry them unchanged.
    program=$work/bastrel.exe
    {
        printf 'MZ\x90\x00\r\n\x1a\n'
        head -c 4096 /dev/urandom
    } >"$program"
    cmake -S "$repository" -B "$work/build" -DBASTREL_WITH_GUI=OFF -DBASTREL_WITH_BENCH=OFF \
        -DBASTREL_WINDOWS_EXE="$program" >"$work/configure.log" 2>&1 ||
        { cat "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" --target windows_zip >"$work/build.log" 2>&1 ||
        { cat "$work/build.log" >&2; exit 1; }
    zip=$work/build/bastrel-1.0-windows.zip
else
    echo "usage: $0 [bastrel-<version>-windows.zip bastrel.exe]" >&2
    exit 2
fi

if [ ! -f "$zip" ]; then
    fail "there is no $zip"
    exit 1
fi
entries=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
if [ "$entries" = "bastrel.exe readme.txt " ]; then
    pass "the zip holds bastrel.exe and readme.txt"
else
    fail "the zip holds '$entries', not bastrel.exe and readme.txt"
fi

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
if cmp -s "$program" "$work/unpacked/bastrel.exe"; then
    pass "bastrel.exe is the Windows build's program, unchanged"
else
    fail "bastrel.exe differs from the Windows build's program"
fi

readme=$work/unpacked/readme.txt
if [ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ]; then
    pass "readme.txt starts with the UTF-8 byte order mark"
else
    fail "readme.txt does not start with the UTF-8 byte order mark"
fi
if iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1; then
    pass "readme.txt is UTF-8"
else
    fail "readme.txt is not valid UTF-8"
fi
# Every line ends with exactly one CR LF, the last one too, and no CR stands anywhere else.
lines=$(grep -c '' "$readme")
crlf_lines=$(grep -c $'[^\r]\r$\|^\r$' "$readme" || true)
stray_crs=$(grep -c $'\r.' "$readme" || true)
if [ "$lines" -gt 1 ] && [ "$crlf_lines" -eq "$lines" ] && [ "$stray_crs" -eq 0 ] &&
    [ "$(tail -c 2 "$readme" | od -An -tx1 | tr -d ' ')" = 0d0a ]; then
    pass "all $lines lines of readme.txt end with CR LF"
else
    fail "readme.txt: $crlf_lines of $lines lines end with one CR LF, $stray_crs have a stray CR"
fi
if tail -c +4 "$readme" | head -n 1 | grep -qx 'Bastrel v 1\.0'$'\r' && grep -q 'Программа' "$readme" &&
    ! grep -q '@[A-Z_]*@' "$readme"; then
    pass "readme.txt is the Russian readme with the version and nothing left unfilled"
else
    fail "readme.txt lacks its title 'Bastrel v 1.0', its Russian text, or has an unfilled @field@"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of $(basename "$zip") failed" >&2
    exit 1
fi
echo "every check of $(basename "$zip") passed"
