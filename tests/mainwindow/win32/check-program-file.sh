#!/usr/bin/env bash
# bastrel.exe as a Windows user gets it: one file of a few megabytes that imports nothing but
# the system's own DLLs, with its version record, icon, pointer, logo and manifest inside.
#   check-program-file.sh PROGRAM.exe OBJDUMP WINDRES
set -euo pipefail
program=$1 objdump=$2 windres=$3
fail() {
    echo "$program: $*" >&2
    exit 1
}

size=$(stat -c %s "$program")
[ "$size" -le $((4 * 1024 * 1024)) ] || fail "$size bytes, more than 4 MiB"

# What every Windows has; nothing of the compiler's runtime (libstdc++, libgcc, winpthread).
system_dlls="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll gdiplus.dll kernel32.dll msvcrt.dll
ntdll.dll ole32.dll oleacc.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll"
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
# The program starts with the rights of the user who starts it, never asking for more.
grep -qF '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' <<<"$manifest" ||
    fail "the manifest asks for no execution level asInvoker"

# The resources as the resource compiler reads them back from the program.
resources=$("$windres" -J coff -O rc -i "$program") || fail "the resource compiler cannot read it"
# Explorer's properties show these fields of the version record as they stand.
for value in '"CompanyName", "The Bastrel developers"' \
    '"LegalCopyright", "Copyright (C) 2026 The Bastrel developers"' \
    '"FileVersion", "1.00.0007"' '"ProductName", "Bastrel"' '"Comments", "Freeware"'; do
    grep -qF "VALUE $value" <<<"$resources" || fail "the version record has no VALUE $value"
done
# The icon group holds every size that Explorer's views and the task bar take, 256 pixels
# written as 0; each entry has 16 colours.
icon_sizes=$(sed -n '/RT_GROUP_ICON/,/^END/s/^ *"\\\([0-7]*\)\\\([0-7]*\)\\020\\000".*/\1 \2/p' \
    <<<"$resources" | while read -r width height; do
    [ "$width" = "$height" ] || echo "${width}x$height"
    echo $(((8#$width + 255) % 256 + 1))
done | sort -n | tr '\n' ' ')
[ "$icon_sizes" = "16 32 48 64 128 256 " ] ||
    fail "the icon holds the sizes '$icon_sizes', not 16 32 48 64 128 256 of 16 colours"
echo "$program: $size bytes, icons of ${icon_sizes% } pixels, imports $(echo $imports)"
