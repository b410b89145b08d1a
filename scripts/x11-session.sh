#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (Xvfb picks a free display number) with
# the openbox window manager, as a user's desktop would have. Exits 77, the tests' skip
# code, with the reason when no X server can be started.
set -u

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "skipped: Xvfb is not installed"
    exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=scripts/own-display.sh
source "$(dirname "$0")/own-display.sh"
if ! start_own_display "$work"; then
    echo "skipped: Xvfb did not start"
    exit 77
fi

if command -v openbox >/dev/null 2>&1; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
fi

"$@"
