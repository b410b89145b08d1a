# Sourced by the session scripts: start_own_display WORK_DIR starts Xvfb on a display
# number that it picks itself (-displayfd), exports DISPLAY and sets xvfb_pid; it gives 1,
# with Xvfb's own words on standard error, when no server starts.
start_own_display() {
    local work=$1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 1 200); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -s "$work/display" ]; then
        cat "$work/xvfb.log" >&2
        return 1
    fi
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
}
