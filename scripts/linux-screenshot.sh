#!/usr/bin/env bash
# Makes docs/screenshot.png: the main window with its frame, on a display of its own with
# openbox (scripts/x11-session.sh), in the middle of a run over a folder of 40,000 camera
# files, "Только чтение" ticked. The folder is made as Фото/2026 under TMPDIR (/tmp
# without it) and removed afterwards; the script stops if Фото is there already.
#   scripts/linux-screenshot.sh [BUILD_DIR]
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$scripts/.." && pwd)
build_dir=$(cd "${1:-$root/build}" && pwd)
program=$build_dir/bastrel
[ -x "$program" ] || { echo "$program is not built: make build" >&2; exit 1; }

top=${TMPDIR:-/tmp}/Фото
if [ -e "$top" ]; then
    echo "$top is there already; the screenshot needs a folder of that name of its own" >&2
    exit 1
fi
folder=$top/2026
trap 'rm -rf "$top"' EXIT
mkdir -p "$folder"
(cd "$folder" && seq -f 'IMG_%05g.jpg' 1 40000 | xargs touch)

# Inside the session: start the program in the folder, tick Check1 and press Command1 by
# the keyboard (the focus starts on Command1; Check1 is six Tab presses on), answer the
# question with OK and take the picture while the run goes on.
shoot() {
    cd "$folder"
    "$program" &
    local pid=$! window=""
    for _ in $(seq 1 500); do
        window=$(xdotool search --onlyvisible --name '^Bastrel v 1\.0$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.02
    done
    [ -n "$window" ] || { echo "the window did not show" >&2; kill "$pid"; return 1; }
    sleep 0.5
    xdotool windowactivate --sync "$window"
    xdotool key --delay 50 Tab Tab Tab Tab Tab Tab space \
        shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
    sleep 0.5
    xdotool key Return
    sleep 0.3
    import -frame -window "$window" "$root/docs/screenshot.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
export -f shoot
export folder program root
QT_QPA_PLATFORM=xcb "$scripts/x11-session.sh" bash -c shoot
echo "Wrote $root/docs/screenshot.png"
