#!/usr/bin/env bash
# Makes the Wine prefix of a Windows build tree (BUILD_DIR/wine/prefix) once; does nothing
# when it is there. Safe to call from parallel tests: the first makes it, the others wait.
#   scripts/wine-prefix.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh" "$build_dir"

# Raised whenever the set-up below changes, so that older prefixes are made again.
setup_version=3
ready="$WINEPREFIX/.bastrel-prefix-ready"
mkdir -p "$bastrel_wine_dir" "$TMPDIR"
exec 9>"$bastrel_wine_dir/prefix.lock"
flock 9
[ "$(cat "$ready" 2>/dev/null)" = "$setup_version" ] && exit 0

start_ms=$(date +%s%3N)
rm -rf "$WINEPREFIX"
log="$bastrel_wine_dir/prefix.log"
# No display: the prefix is the same wherever it is made.
if ! (
    unset DISPLAY
    "${bastrel_wine[@]}" wineboot.exe --init
    # Wine's managed windows wait about 2 s on every destroyed window when no window manager
    # runs, as on the test display.
    "${bastrel_wine[@]}" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
    # A crashing test prints its backtrace and ends, rather than waiting on Wine's crash
    # dialog.
    "${bastrel_wine[@]}" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    # A floppy drive a: with no medium in it, for the tests of a drive that cannot be read.
    "${bastrel_wine[@]}" reg add 'HKLM\Software\Wine\Drives' /v 'a:' /d floppy /f
    ln -sfn "$bastrel_wine_dir/no-medium" "$WINEPREFIX/dosdevices/a:"
    # Ending the server writes the registry to the prefix.
    wineserver -k
) </dev/null >"$log" 2>&1 9>&-; then
    echo "Making the Wine prefix $WINEPREFIX failed:" >&2
    cat "$log" >&2
    exit 1
fi
# Tahoma, MS Sans Serif and Marlett (the caption buttons' glyphs): Wine does not find them in
# /usr/share/wine/fonts.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
echo "$setup_version" >"$ready"
elapsed_ms=$(($(date +%s%3N) - start_ms))
printf 'Made the Wine prefix %s in %d.%01d s\n' "$WINEPREFIX" $((elapsed_ms / 1000)) $((elapsed_ms % 1000 / 100)) >&2
