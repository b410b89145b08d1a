#!/usr/bin/env bash
# Unpacks the Debian package into a throw-away root and checks it as a desktop would use it:
# every file where the menu, the icon theme, software centres and man look for it, the control
# fields, the verdicts of lintian, appstreamcli (validate and compose) and
# desktop-file-validate, the program's hardening and stripping, and that the unpacked program
# comes up to its main window. Given the build tree that made the package, it also checks that
# every compiler call had Debian's build flags.
# Usage: check-deb.sh bastrel_<version>_amd64.deb [BUILD_TREE]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -f "$1" ]; then
    echo "usage: $0 bastrel_<version>_amd64.deb [BUILD_TREE]" >&2
    exit 2
fi
deb=$(realpath "$1")
build_tree=${2:+$(realpath "$2")}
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
usr/share/icons/hicolor/128x128/apps/bastrel.png
usr/share/icons/hicolor/16x16/apps/bastrel.png
usr/share/icons/hicolor/256x256/apps/bastrel.png
usr/share/icons/hicolor/32x32/apps/bastrel.png
usr/share/icons/hicolor/48x48/apps/bastrel.png
usr/share/icons/hicolor/64x64/apps/bastrel.png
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
# Menus show the generic name; a search in each language finds its own keywords.
generic_name=$(desktop_key GenericName)
keywords=$(desktop_key Keywords)
russian_keywords=$(desktop_key 'Keywords\[ru\]')
if [ -n "$generic_name" ] && [ -n "$(desktop_key 'GenericName\[ru\]')" ]; then
    pass "the desktop entry has a generic name: $generic_name"
else
    fail "the desktop entry lacks GenericName or GenericName[ru]"
fi
if LC_ALL=C grep -qx '[a-z;]*[a-z][a-z;]*' <<<"$keywords" && [ -n "$russian_keywords" ] &&
    ! LC_ALL=C grep -q '[A-Za-z]' <<<"$russian_keywords" &&
    iconv -f UTF-8 -t KOI8-R <<<"$russian_keywords" >/dev/null 2>&1; then
    pass "English Keywords and Russian Keywords[ru] apart: $keywords $russian_keywords"
else
    fail "Keywords '$keywords' and Keywords[ru] '$russian_keywords' are not English and Russian apart"
fi
icon=$(desktop_key Icon)
for size in 16 32 48 64 128 256; do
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
# The program takes Qt's own options (the unpacked program is started with one below).
if zcat "$manual_page" | grep -q '^\.BI \\-platform ' && zcat "$manual_page" | grep -q 'Qt'; then
    pass "bastrel(1) names Qt's options"
else
    fail "bastrel(1) does not name Qt's options such as -platform"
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
# Every tag that lintian knows, down to the pedantic ones, is one that the package can mend.
run_checker lintian lintian --pedantic --display-info --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "$deb"

# A software centre's catalog made from the unpacked package: the record is taken, with the
# icons that software centres show (64 and 128 pixels) cached from the icon theme.
catalog=$work/catalog
run_checker "appstreamcli compose" appstreamcli compose --no-net --result-root="$catalog" \
    --origin=bastrel "$root"
catalog_xml=$catalog/usr/share/swcatalog/xml/bastrel.xml.gz
for size in 64 128; do
    if [ -f "$catalog_xml" ] &&
        zcat "$catalog_xml" | grep -q "<icon type=\"cached\" width=\"$size\" height=\"$size\">$metainfo_id.png</icon>" &&
        file -b "$catalog/usr/share/swcatalog/icons/bastrel/${size}x$size/$metainfo_id.png" |
        grep -q "^PNG image data, $size x $size,"; then
        pass "the catalog shows $metainfo_id with its $size x $size icon"
    else
        fail "the catalog has no $size x $size icon of $metainfo_id"
    fi
done

# Hardened as Debian's build flags make a program, as hardening-check reads the ELF file.
# (Its fortify line reads "no" when no call's destination has a size known to the compiler,
# as in this program: that the flags were given is checked on the build tree below.)
program=$root/usr/bin/bastrel
hardening=$(hardening-check "$program" 2>&1 || true)
echo "--- hardening-check:"
echo "$hardening"
for feature in 'Position Independent Executable' 'Stack protected' 'Read-only relocations' \
    'Immediate binding'; do
    if grep -q "^ $feature: yes" <<<"$hardening"; then
        pass "$feature: yes"
    else
        fail "$feature is not yes: $(grep "^ $feature:" <<<"$hardening")"
    fi
done
# Stripped as dh_strip strips a program: no symbols, no .comment or .note, its build id kept.
sections=$(readelf -S -W "$program" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p')
unwanted=$(grep -xE '\.symtab|\.comment|\.note|\.debug_.*' <<<"$sections" | tr '\n' ' ' || true)
if [ -z "$unwanted" ] && grep -qx '\.note\.gnu\.build-id' <<<"$sections"; then
    pass "the program is stripped as Debian strips it, with its build id"
else
    fail "the program keeps '$unwanted' or lost its build id"
fi
if [ -n "$build_tree" ]; then
    # Every compiler call of the build had Debian's flags, with all hardening on.
    flags=$(cd "$repository" && for kind in CPPFLAGS CXXFLAGS; do
        DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $kind
    done | tr '\n' ' ')
    commands=$(sed -n 's/^ *"command": "\(.*\)",$/\1/p' "$build_tree/compile_commands.json")
    calls=$(grep -c . <<<"$commands" || true)
    lacking=0
    for flag in $flags; do
        missing_in=$(grep -cvF -- " $flag " <<<"$commands" || true)
        if [ "$missing_in" -ne 0 ]; then
            echo "$flag is missing from $missing_in compiler calls" >&2
            lacking=$((lacking + 1))
        fi
    done
    linker_flags=$(cd "$repository" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
    cached_linker_flags=$(sed -n 's/^CMAKE_EXE_LINKER_FLAGS:STRING=//p' "$build_tree/CMakeCache.txt")
    if [ "$calls" -gt 0 ] && [ $lacking -eq 0 ] && [ "$cached_linker_flags" = "$linker_flags" ]; then
        pass "all $calls compiler calls had Debian's flags ($flags), the links $linker_flags"
    else
        fail "the build lacks Debian's flags: $lacking missing, links with '$cached_linker_flags'"
    fi
fi

# The unpacked program comes up to its main window: Qt's own painting log names Form1 when
# the window is drawn. It must then keep running until it is ended. Its platform is chosen by
# Qt's own option, which the manual page names.
log=$work/bastrel.log
QT_LOGGING_RULES='qt.widgets.painting=true' \
    env -u QT_QPA_PLATFORM "$root/usr/bin/bastrel" -platform offscreen >"$log" 2>&1 &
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
