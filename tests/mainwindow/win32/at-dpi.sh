#!/usr/bin/env bash
# Runs a Windows test program as on a screen of DPI dots per inch: the build tree's Wine prefix
# takes that setting while the program starts (Wine reads it once, at a program's start) and
# goes back to the default after it, whatever the program's end.
#   at-dpi.sh DPI BUILD_DIR WINE_RUN PROGRAM.exe [ARGUMENT...]
set -u
dpi=$1 build_dir=$2 wine_run=$3
shift 3
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$wine_run")/wine-env.sh" "$build_dir"
"$(dirname "$wine_run")/wine-prefix.sh" "$build_dir" || exit 1

key='HKCU\Control Panel\Desktop'
restore() {
    "${bastrel_wine[@]}" reg delete "$key" /v LogPixels /f >/dev/null 2>&1
}
trap restore EXIT
"${bastrel_wine[@]}" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || exit 1
"$wine_run" "$@"
