#!/usr/bin/env bash
# Starts the Wine server of a build tree's prefix, unless one runs already, together with
# Wine's own system processes (services.exe, explorer.exe, ...), all with their output away
# from the caller's. Whatever the first program of a server starts inherits that program's
# output: started by a test, it would hold ctest's pipe until the server ends.
#   scripts/wine-server.sh BUILD_DIR [SECONDS]
# The server ends SECONDS after its last program, or without SECONDS on `wineserver -k`.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh" "$build_dir"

exec 9>"$bastrel_wine_dir/server.lock"
flock 9
# A second server for the same prefix exits at once with status 2. The lock stays here: a
# server holding it would keep every later caller waiting.
if wineserver "-p${2:-}" </dev/null >/dev/null 2>&1 9>&-; then
    "${bastrel_wine[@]}" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&-
fi
