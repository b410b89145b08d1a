#!/usr/bin/env bash
# Makes docs/screenshot-windows.png: the Windows program's main window under Wine, on a
# display of its own, open on a folder of camera files in the prefix's drive C:.
#   scripts/windows-screenshot.sh [BUILD_DIR]
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$scripts/.." && pwd)
build_dir=$(cd "${1:-$root/build-windows}" && pwd)
# shellcheck source=scripts/wine-env.sh
source "$scripts/wine-env.sh" "$build_dir"
"$scripts/wine-prefix.sh" "$build_dir"

folder="$WINEPREFIX/drive_c/Фото/2026"
trap 'rm -rf "$WINEPREFIX/drive_c/Фото"' EXIT
mkdir -p "$folder/Отпуск" "$folder/Семья"
for i in $(seq -w 1 12); do
    printf 'x' >"$folder/IMG_00$i.JPG"
done
printf 'x' >"$folder/notes.txt"

# Inside the session: start the program in the folder, wait for its window, let it paint.
shoot() {
    cd "$folder"
    wine "$build_dir/bastrel.exe" &
    local pid=$! window=""
    for _ in $(seq 1 500); do
        window=$(xdotool search --onlyvisible --name 'Bastrel v 1.0' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.02
    done
    [ -n "$window" ] || { echo "the window did not show" >&2; kill "$pid"; return 1; }
    sleep 1
    import -window "$window" "$root/docs/screenshot-windows.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
export -f shoot
export folder build_dir root
"$scripts/wine-session.sh" "$build_dir" bash -c shoot
echo "Wrote $root/docs/screenshot-windows.png"
