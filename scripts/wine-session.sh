#!/usr/bin/env bash
# Runs a command (ctest) for the Windows programs of a build tree headless: on a virtual X
# display of its own, in the tree's Wine prefix (made here the first time), with one
# persistent Wine server that is ended afterwards. No window manager runs: the prefix has
# Wine's managed windows off.
#   scripts/wine-session.sh BUILD_DIR COMMAND [ARGUMENT...]
set -u
scripts=$(cd "$(dirname "$0")" && pwd)
build_dir=$(cd "$1" && pwd) || exit 1
shift
# shellcheck source=scripts/wine-env.sh
source "$scripts/wine-env.sh" "$build_dir"

"$scripts/wine-prefix.sh" "$build_dir" || exit 1

work=$(mktemp -d)
xvfb_pid=""
server_started=""
cleanup() {
    # Only this prefix's server.
    [ -n "$server_started" ] && wineserver -k 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=scripts/own-display.sh
source "$scripts/own-display.sh"
if ! start_own_display "$work"; then
    echo "Xvfb did not start" >&2
    exit 1
fi

server_started=1
"$scripts/wine-server.sh" "$build_dir" || exit 1

"$@"
