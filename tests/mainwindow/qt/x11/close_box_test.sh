#!/usr/bin/env bash
# The main window's close box under a real X server and window manager: wmctrl asks the
# window manager to close the window, as a click on its close box does, and the program must
# end. Once for the program itself, idle, and once for the window harness with the About
# and Help windows open. Runs on the display of scripts/x11-session.sh; skips (77) where
# wmctrl or the window manager is missing.
#
#   close_box_test.sh PROGRAM HARNESS
set -u
program=$(realpath "$1")
harness=$(realpath "$2")

skip() {
    echo "skipped: $*"
    exit 77
}

command -v wmctrl >/dev/null || skip "wmctrl is not installed"
for _ in $(seq 100); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
done
wmctrl -m >/dev/null 2>&1 || skip "no window manager runs on the display"

work=$(mktemp -d)
children=()
cleanup() {
    for pid in "${children[@]}"; do
        kill -9 "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Waits until the window manager shows at least $1 windows, the main window among them;
# false when it does not within 10 s.
windows_shown() {
    for _ in $(seq 100); do
        [ "$(wmctrl -l | wc -l)" -ge "$1" ] && wmctrl -l | grep -q "Bastrel v 1.0" && return 0
        sleep 0.1
    done
    return 1
}

# Closes the main window by its close box; the process must end with 0 within 10 s.
close_and_expect_the_end() {
    local name=$1 pid=$2
    wmctrl -c "Bastrel v 1.0" || fail "$name: wmctrl found no main window"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$name: the program still runs 10 s after its close box"
        kill -9 "$pid"
        wait "$pid" 2>/dev/null
        return
    fi
    wait "$pid"
    local code=$?
    [ "$code" -eq 0 ] || fail "$name: the program ended with $code"
    echo "$name: ended after its close box"
}

# The program itself, idle.
(cd "$work" && exec "$program") >"$work/program.log" 2>&1 &
pid=$!
children+=("$pid")
if windows_shown 1; then
    close_and_expect_the_end "program, idle" "$pid"
else
    fail "program: its window did not come up"
fi

# The harness with About and Help open.
mkfifo "$work/commands"
"$harness" "$work" <"$work/commands" >"$work/harness.log" 2>&1 &
pid=$!
children+=("$pid")
exec 3>"$work/commands"
echo about >&3
echo help >&3
if windows_shown 3; then
    close_and_expect_the_end "harness, About and Help open" "$pid"
    wmctrl -l | grep -q . && fail "a window is still shown after the end: $(wmctrl -l)"
else
    fail "harness: its three windows did not come up"
fi
exec 3>&-

[ "$failures" -eq 0 ]
