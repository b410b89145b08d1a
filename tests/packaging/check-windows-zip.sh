#!/usr/bin/env bash
# Checks what a Windows user unpacks from bastrel-<version>-windows.zip: one folder
# bastrel-<version>/ with the Windows build's program unchanged, a Russian readme.txt, the
# program's licence terms and the notices of the libraries linked into it, texts with CR LF
# line ends that Notepad reads as UTF-8; entries with fixed modes, one time and no owner's ids.
# Without arguments it makes the zip through the build's windows_zip target from a stand-in
# program, in a throw-away build folder, at a given SOURCE_DATE_EPOCH; with arguments it
# checks a zip made from that program, and the program itself as check-program-file.sh does.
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

folder=bastrel-1.0
if [ $# -eq 2 ]; then
    zip=$(realpath "$1")
    program=$(realpath "$2")
    stand_in=false
elif [ $# -eq 0 ]; then
    # Any bytes do: the zip must carry them unchanged. The umask is the narrowest, so that no
    # mode in the zip can come from it.
    umask 077
    program=$work/bastrel.exe
    {
        printf 'MZ\x90\x00\r\n\x1a\n'
        head -c 4096 /dev/urandom
    } >"$program"
    source_date_epoch=1700000000
    cmake -S "$repository" -B "$work/build" -DBASTREL_WITH_GUI=OFF -DBASTREL_WITH_BENCH=OFF \
        -DBASTREL_WITH_TESTS=OFF -DBASTREL_WINDOWS_EXE="$program" >"$work/configure.log" 2>&1 ||
        { cat "$work/configure.log" >&2; exit 1; }
    SOURCE_DATE_EPOCH=$source_date_epoch TZ=Asia/Vladivostok \
        cmake --build "$work/build" --target windows_zip >"$work/build.log" 2>&1 ||
        { cat "$work/build.log" >&2; exit 1; }
    zip=$work/build/bastrel-1.0-windows.zip
    stand_in=true
else
    echo "usage: $0 [bastrel-<version>-windows.zip bastrel.exe]" >&2
    exit 2
fi

if [ ! -f "$zip" ]; then
    fail "there is no $zip"
    exit 1
fi
texts="license.txt readme.txt third-party-notices.txt"
# zipinfo: one line to an entry, "mode version system size kind method date time name".
listing=$(zipinfo -T "$zip" | sed -n 's/^\([-d][-rwx]\{9\}\) .* \([0-9]\{8\}\.[0-9]\{6\}\) \(.*\)$/\1 \2 \3/p')
entries=$(awk '{print $3}' <<<"$listing" | tr '\n' ' ')
expected="$folder/ $folder/bastrel.exe $(for text in $texts; do printf '%s ' "$folder/$text"; done)"
if [ "$entries" = "$expected" ]; then
    pass "the zip holds the folder $folder/ with bastrel.exe and $texts, in that order"
else
    fail "the zip holds '$entries', not '$expected'"
fi
modes=$(awk '{print $1, $3}' <<<"$listing")
expected_modes=$(printf 'drwxr-xr-x %s/\n-rwxr-xr-x %s/bastrel.exe\n' "$folder" "$folder"
    for text in $texts; do printf -- '-rw-r--r-- %s/%s\n' "$folder" "$text"; done)
if [ "$modes" = "$expected_modes" ]; then
    pass "the folder and the program are 755, the texts 644"
else
    fail "the modes in the zip are not the fixed ones:"
    diff <(echo "$expected_modes") <(echo "$modes") >&2 || true
fi
times=$(awk '{print $2}' <<<"$listing" | sort -u)
if [ "$stand_in" = true ]; then
    expected_time=$(TZ=UTC date -d "@$source_date_epoch" +%Y%m%d.%H%M%S)
    if [ "$times" = "$expected_time" ]; then
        pass "every entry bears SOURCE_DATE_EPOCH, as UTC: $times"
    else
        fail "the entries bear the times '$(echo $times)', not $expected_time"
    fi
elif [ "$(grep -c . <<<"$times")" -eq 1 ]; then
    pass "every entry bears one time: $times"
else
    fail "the entries bear several times: $(echo $times)"
fi
if zipinfo -v "$zip" | grep -q 'Unix UID/GID\|universal time'; then
    fail "the zip's entries carry extra fields with the owner's ids or times"
else
    pass "no entry carries the owner's ids"
fi

mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip")
unpacked=$work/unpacked/$folder
if cmp -s "$program" "$unpacked/bastrel.exe"; then
    pass "bastrel.exe is the Windows build's program, unchanged"
else
    fail "bastrel.exe differs from the Windows build's program"
fi

# Every text: UTF-8 with a byte order mark, every line ending with exactly one CR LF.
for text in $texts; do
    file=$unpacked/$text
    if [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = efbbbf ] &&
        iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1; then
        pass "$text is UTF-8 with a byte order mark"
    else
        fail "$text is not UTF-8 with a byte order mark"
    fi
    lines=$(grep -c '' "$file")
    crlf_lines=$(grep -c $'[^\r]\r$\|^\r$' "$file" || true)
    stray_crs=$(grep -c $'\r.' "$file" || true)
    if [ "$lines" -gt 1 ] && [ "$crlf_lines" -eq "$lines" ] && [ "$stray_crs" -eq 0 ] &&
        [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ]; then
        pass "all $lines lines of $text end with CR LF"
    else
        fail "$text: $crlf_lines of $lines lines end with one CR LF, $stray_crs have a stray CR"
    fi
    if grep -q '@[A-Z_]*@' "$file"; then
        fail "$text has an unfilled @field@"
    fi
done
# The texts as Linux reads them: without the byte order mark and the CRs.
plain() { tail -c +4 "$unpacked/$1" | tr -d '\r'; }

readme=$(plain readme.txt)
if [ "$(head -n 1 <<<"$readme")" = 'Bastrel v 1.0' ] && grep -q 'Программа' <<<"$readme" &&
    grep -q 'license\.txt' <<<"$readme" && grep -q 'third-party-notices\.txt' <<<"$readme"; then
    pass "readme.txt is the Russian readme with the version, naming the other two texts"
else
    fail "readme.txt lacks its title 'Bastrel v 1.0', its Russian text or the other texts' names"
fi

# The program's terms: those of the Debian package's copyright file, word for word.
terms=$(sed -n '/^License: LicenseRef-proprietary$/,/^$/{/^ /{s/^ //;s/^\.$//;p}}' \
    "$repository/resources/copyright")
license=$(plain license.txt)
if [ -n "$terms" ] && grep -qF -- "$terms" <<<"$license" &&
    grep -qx 'Copyright (C) 2026 The Bastrel developers' <<<"$license" &&
    grep -q 'Условия использования' <<<"$license"; then
    pass "license.txt holds the copyright and the terms, in Russian and as the copyright file says"
else
    fail "license.txt lacks the copyright line, the Russian terms or the copyright file's terms"
fi

# The notices of what the static link puts into the program, with the texts their licences
# want to travel with it: winpthreads' expat licence, the mingw-w64 runtime's ZPL and gdtoa's
# Lucent terms, the GCC runtime library exception and the Apache licence of Ryu and
# fast_float, the last one as Debian's common licences hold it.
notices=$(plain third-party-notices.txt)
for part in 'Files: mingw-w64-libraries/winpthreads/*' 'License: expat' \
    'Permission is hereby granted, free of charge' 'License: ZPL-2.1' \
    'Redistributions in binary form must reproduce the accompanying' 'License: Lucent' \
    'GCC RUNTIME LIBRARY EXCEPTION' '1. Grant of Additional Permission.' ' - libstdc++-v3' \
    'Ryu' 'fast_float'; do
    grep -qF -- "$part" <<<"$notices" || fail "third-party-notices.txt lacks '$part'"
done
if [ "$(tail -n "$(grep -c '' /usr/share/common-licenses/Apache-2.0)" <<<"$notices")" = \
    "$(cat /usr/share/common-licenses/Apache-2.0)" ]; then
    pass "third-party-notices.txt names winpthreads, mingw-w64, GCC's runtime, Ryu and fast_float"
else
    fail "third-party-notices.txt does not end with the Apache licence's text"
fi

if [ "$stand_in" = false ]; then
    if "$repository/tests/mainwindow/win32/check-program-file.sh" "$unpacked/bastrel.exe" \
        x86_64-w64-mingw32-objdump x86_64-w64-mingw32-windres; then
        pass "bastrel.exe is a program file as a Windows user gets it"
    else
        fail "bastrel.exe is not the program file a Windows user gets"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of $(basename "$zip") failed" >&2
    exit 1
fi
echo "every check of $(basename "$zip") passed"
