#!/usr/bin/env bash
# bastrel.exe as a Windows user gets it: one file of a few megabytes that imports nothing but
# the system's own DLLs, with its version record, icon, pointer, logo and manifest inside.
#   check-program-file.sh PROGRAM.exe OBJDUMP
set -euo pipefail
program=$1 objdump=$2
fail() {
    echo "$program: $*" >&2
    exit 1
}

size=$(stat -c %s "$program")
[ "$size" -le $((4 * 1024 * 1024)) ] || fail "$size bytes, more than 4 MiB"

# What every Windows has; nothing of the compiler's runtime (libstdc++, libgcc, winpthread).
system_dlls="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll gdiplus.dll kernel32.dll msvcrt.dll
ole32.dll oleacc.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll"
imports=$("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$imports" ] || fail "no import table"
for dll in $imports; do
    case " $(echo $system_dlls) " in
        *" $dll "*) ;;
        *) fail "imports $dll, which is not a system DLL" ;;
    esac
done

# The version record's strings are UTF-16 in the resources.
version_strings=$(strings -el "$program")
for expected in "1.00.0007" "Freeware" "Bastrel" "bastrel.exe" "ProductName" "Comments"; do
    grep -qxF "$expected" <<<"$version_strings" || fail "no \"$expected\" in the version record"
done
manifest=$(strings "$program")
grep -qF 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" ||
    fail "the manifest asks for no common controls 6"
grep -qF '>true</dpiAware>' <<<"$manifest" || fail "the manifest declares no system DPI awareness"
# The logo is the JPEG of the sources, with its JFIF header.
grep -qF 'JFIF' <<<"$manifest" || fail "no JPEG logo"
echo "$program: $size bytes, imports $(echo $imports)"
