#!/usr/bin/env bash
# Proves that `make run` starts the program: on a virtual X display the window
# "Bastrel v 1.0" appears; then the program is ended by its process id.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${BASTREL_X11_SESSION:-}" ]; then
    BASTREL_X11_SESSION=1 exec scripts/x11-session.sh "$0" "$@"
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
make run >"$log" 2>&1 &
make_pid=$!

window=""
for _ in $(seq 1 600); do
    window=$(xdotool search --name '^Bastrel v 1\.0$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    if ! kill -0 "$make_pid" 2>/dev/null; then
        cat "$log" >&2
        echo "make run ended before the window appeared" >&2
        exit 1
    fi
    sleep 0.5
done
if [ -z "$window" ]; then
    cat "$log" >&2
    echo "make run showed no window \"Bastrel v 1.0\"" >&2
    kill "$make_pid" 2>/dev/null || true
    exit 1
fi

pid=$(xdotool getwindowpid "$window")
echo "make run: window \"Bastrel v 1.0\" shown by process $pid"
kill "$pid"
wait "$make_pid" || true
