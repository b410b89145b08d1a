#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (Xvfb picks a free display number) with
# a window manager, as a user's desktop would have: openbox, or the one that
# X11_SESSION_WM names (openbox or xfwm4). Exits 77, the tests' skip code, with the reason
# when no X server can be started or the window manager is not installed.
set -u

wm=${X11_SESSION_WM:-openbox}
case "$wm" in
    openbox) wm_command=(openbox --sm-disable) ;;
    xfwm4) wm_command=(xfwm4 --compositor=off --sm-client-disable) ;;
    *)
        echo "X11_SESSION_WM: no window manager $wm" >&2
        exit 2
        ;;
esac
if ! command -v "$wm" >/dev/null 2>&1; then
    echo "skipped: $wm is not installed"
    exit 77
fi

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "skipped: Xvfb is not installed"
    exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
bus_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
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

if [ "$wm" = xfwm4 ]; then
    # xfwm4 reads its settings through xfconf, which needs a session bus: one of its own,
    # seen by the window manager alone, and no accessibility bus.
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || {
        echo "skipped: no session bus for xfwm4"
        exit 77
    }
    bus_pid=$(echo "$bus" | sed -n 2p)
    DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p) NO_AT_BRIDGE=1 \
        "${wm_command[@]}" >/dev/null 2>&1 &
else
    "${wm_command[@]}" >/dev/null 2>&1 &
fi
wm_pid=$!
for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

"$@"
