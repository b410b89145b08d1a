#!/usr/bin/env bash
# What a screen reader finds in the program's windows on Linux: the window harness runs on a
# session bus of its own with the accessibility bus started as a desktop starts it, and
# atspi_check.py reads the windows through AT-SPI. Runs on the display of
# scripts/x11-session.sh; skips (77) where the AT-SPI parts are not installed.
#
#   accessibility_test.sh HARNESS WEB_ADDRESS
set -u
here=$(cd "$(dirname "$0")" && pwd)
harness=$(realpath "$1")
address=$2

skip() {
    echo "skipped: $*"
    exit 77
}
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
# Debian's Python, which has the GObject bindings of the AT-SPI library.
python=/usr/bin/python3
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    skip "the AT-SPI bindings for Python (gir1.2-atspi-2.0, python3-gi) are not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/folder/sub"
: >"$work/folder/a.jpg"
: >"$work/folder/b.jpg"

# shellcheck disable=SC2016
exec dbus-run-session -- bash -c '
    # A desktop turns accessibility on before the programs start: the bus is started and
    # told that assistive technology is wanted.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null || exit 1
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null || exit 1
    exec "$0" "$@"
' "$python" "$here/atspi_check.py" "$harness" "$work/folder" "$address" 2> >(grep -v '^dbus-daemon' >&2)
