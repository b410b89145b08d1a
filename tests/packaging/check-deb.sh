#!/usr/bin/env bash
# Unpacks the Debian package into a throw-away root and checks it as a desktop would use it:
# every file where the menu, the icon theme, software centres and man look for it, the control
# fields, the verdicts of lintian, appstreamcli and desktop-file-validate, and that the unpacked
# program comes up to its main window.
# Usage: check-deb.sh bastrel_<version>_amd64.deb
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 bastrel_<version>_amd64.deb" >&2
    exit 2
fi
deb=$(realpath "$1")
repository=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/bastrel-deb.XXXXXX")
program_pid=
cleanup() {
    if [ -n "$program_pid" ]; then kill -KILL "$program_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
root=$work/root

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

dpkg -x "$deb" "$root"

# Exactly these files, and nothing else: a file elsewhere is one no desktop looks for.
metainfo_files=("$root"/usr/share/metainfo/*.metainfo.xml)
if [ ${#metainfo_files[@]} -ne 1 ] || [ ! -f "${metainfo_files[0]}" ]; then
    fail "want one AppStream record in usr/share/metainfo, found: ${metainfo_files[*]#"$root"/}"
fi
metainfo=${metainfo_files[0]}
expected_files=$(sort <<EOF
usr/bin/bastrel
usr/share/applications/bastrel.desktop
usr/share/doc/bastrel/changelog.gz
usr/share/doc/bastrel/copyright
usr/share/icons/hicolor/16x16/apps/bastrel.png
usr/share/icons/hicolor/32x32/apps/bastrel.png
usr/share/man/man1/bastrel.1.gz
${metainfo#"$root"/}
EOF
)
installed_files=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
if [ "$installed_files" = "$expected_files" ]; then
    pass "the package holds exactly the expected files"
else
    fail "the package's files differ from the expected ones (< expected, > installed):"
    diff <(echo "$expected_files") <(echo "$installed_files") >&2 || true
fi

# The menu starts the desktop entry's Exec from PATH (/usr/bin) and finds its Icon in hicolor.
desktop_file=$root/usr/share/applications/bastrel.desktop
desktop_key() { sed -n "s/^$1=//p" "$desktop_file"; }
exec_program=$(desktop_key Exec | cut -d' ' -f1)
if [ -n "$exec_program" ] && [ -x "$root/usr/bin/$exec_program" ] &&
    file -b "$root/usr/bin/$exec_program" | grep -q '^ELF 64-bit.*x86-64'; then
    pass "Exec=$exec_program is an x86-64 program in usr/bin"
else
    fail "Exec=$exec_program is not an x86-64 program in usr/bin"
fi
icon=$(desktop_key Icon)
for size in 16 32; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [ -f "$png" ] && file -b "$png" | grep -q "^PNG image data, $size x $size,"; then
        pass "Icon=$icon has a ${size} x ${size} PNG in hicolor"
    else
        fail "Icon=$icon has no ${size} x ${size} PNG at ${png#"$root"/}"
    fi
done

# Software centres find the record by its id (its file name), the desktop entry it launches,
# the program it provides and the screenshot in the repository.
metainfo_value() { sed -n "s|.*<$1>\(.*\)</$1>.*|\1|p" "$metainfo"; }
metainfo_id=$(metainfo_value id)
if [ "$(basename "$metainfo")" = "$metainfo_id.metainfo.xml" ]; then
    pass "the AppStream record is named after its id $metainfo_id"
else
    fail "the AppStream record $(basename "$metainfo") is not named after its id '$metainfo_id'"
fi
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
if [ -n "$launchable" ] && [ -f "$root/usr/share/applications/$launchable" ]; then
    pass "the AppStream record launches $launchable"
else
    fail "the AppStream record launches '$launchable', which is not in usr/share/applications"
fi
provided_binary=$(metainfo_value binary)
if [ -n "$provided_binary" ] && [ -x "$root/usr/bin/$provided_binary" ]; then
    pass "the AppStream record provides usr/bin/$provided_binary"
else
    fail "the AppStream record provides '$provided_binary', which is not in usr/bin"
fi
screenshot=$(metainfo_value image)
if [[ "$screenshot" == *://*/docs/screenshot.png ]] && [ -f "$repository/docs/screenshot.png" ]; then
    pass "the AppStream screenshot is the repository's docs/screenshot.png: $screenshot"
else
    fail "the AppStream screenshot '$screenshot' is not the repository's docs/screenshot.png"
fi
for language in '' ' xml:lang="ru"'; do
    if grep -q "<summary$language>[^<]" "$metainfo" && grep -q "<p$language>" "$metainfo"; then
        pass "the AppStream record has a summary and a description${language:+ in$language}"
    else
        fail "the AppStream record lacks a summary or a description${language:+ in$language}"
    fi
done

# man finds the page in man1; Debian wants it and the changelog compressed.
manual_page=$root/usr/share/man/man1/bastrel.1.gz
if gzip -t "$manual_page" 2>/dev/null && zcat "$manual_page" | grep -q '^\.TH BASTREL 1 '; then
    pass "bastrel(1) is a compressed manual page"
else
    fail "usr/share/man/man1/bastrel.1.gz is not a compressed manual page bastrel(1)"
fi
if head -n 1 "$root/usr/share/doc/bastrel/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'; then
    pass "the copyright file is machine-readable"
else
    fail "the copyright file does not start with the machine-readable Format line"
fi

# Control fields: the dependencies come from dpkg-shlibdeps, so the Qt libraries that the
# program links must be there.
field() { dpkg-deb -f "$deb" "$1"; }
check_field() {
    local name=$1 pattern=$2 meaning=$3 value
    value=$(field "$name")
    if [[ "$value" =~ $pattern ]]; then
        pass "$name $meaning: $value"
    else
        fail "$name is '$value': want $meaning"
    fi
}
check_field Package '^bastrel$' 'is bastrel'
check_field Version '^1\.0$' 'is 1.0'
check_field Architecture '^amd64$' 'is amd64'
check_field Depends 'libc6 \(>= [0-9.]+\)' 'names the C library'
check_field Depends 'libqt6widgets6 \(>= [0-9.]+\)' 'names the Qt Widgets library'
check_field Recommends '(^|, )xdg-utils($|,)' 'names xdg-utils'
check_field Recommends '(^|, )fonts-wine($|,)' 'names fonts-wine'
check_field Section '^utils$' 'is utils'
check_field Priority '^optional$' 'is optional'
check_field Maintainer '^[^<]+ <[^@ ]+@[^> ]+>$' 'is a name and a mail address'

# Validators: errors fail; what they print is kept in the test's output.
run_checker() {
    local title=$1
    shift
    local output status=0
    output=$("$@" 2>&1) || status=$?
    echo "--- $title ($*):"
    echo "${output:-(nothing)}"
    if [ $status -eq 0 ]; then
        pass "$title passes"
    else
        fail "$title exits with $status"
    fi
}
run_checker desktop-file-validate desktop-file-validate "$desktop_file"
run_checker appstreamcli appstreamcli validate --no-net "$metainfo"
run_checker lintian lintian --fail-on error --display-info "$deb"

# The unpacked program comes up to its main window: Qt's own painting log names Form1 when
# the window is drawn. It must then keep running until it is ended.
log=$work/bastrel.log
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.widgets.painting=true' \
    "$root/usr/bin/bastrel" >"$log" 2>&1 &
program_pid=$!
painted=false
for _ in $(seq 100); do
    if grep -q 'qt.widgets.painting: Drawing .*name="Form1"' "$log"; then
        painted=true
        break
    fi
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
sleep 2
if kill -0 "$program_pid" 2>/dev/null; then
    kill -TERM "$program_pid"
    status=0
    wait "$program_pid" || status=$?
    if [ "$painted" = true ] && [ $status -eq 143 ]; then
        pass "the unpacked program drew its main window and ran until it was ended"
    else
        fail "the unpacked program did not draw its main window (painted: $painted, exit $status)"
    fi
else
    status=0
    wait "$program_pid" || status=$?
    fail "the unpacked program ended by itself with exit status $status"
fi
program_pid=
if [ "$failures" -ne 0 ]; then
    echo "--- the program's output:" >&2
    grep -v '^qt.widgets.painting:' "$log" >&2 || true
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of $(basename "$deb") failed" >&2
    exit 1
fi
echo "every check of $(basename "$deb") passed"
