#!/usr/bin/env bash
# A Linux folder that Windows cannot see exactly, or that other Linux programs change while
# the Windows program renames its files under Wine: made here, renamed by
# rename_linux_folder.exe (as the main window lists and renames it, hidden ticked), then
# looked at from Linux. One case per call:
#   check-linux-folders.sh CASE RENAME.exe FOLDER_RACER WINE_RUN WORK_DIR
#   old_names         names that Windows cannot address (a backslash, ?, *, < >) are reported
#                     with the old name at fault, and the others are renamed
#   not_files         a pipe under a listed name is left alone and reported
#   lookalike_names   two names that are not UTF-8 and show alike rename neither; such a name
#                     that no other entry shows is renamed
#   folder_exchange   the folder and another one with the same names, swapped again and
#                     again meanwhile: every file that a call moved out of the folder or
#                     took from the other one is reported, no content is lost, and no file
#                     of the other folder gets an attribute
#   names_taken_ahead another program takes and gives back the run's next new name
#                     meanwhile: it loses none of its files, and no content of the folder
#                     is lost
set -euo pipefail
case_name=$1 program=$2 racer=$3 wine_run=$4 work=$5
chmod -R u+w "$work" 2>/dev/null || true
rm -rf "$work"
mkdir -p "$work"
folder=$work/folder
report=$work/report.txt
mkdir "$folder"

fail() {
    echo "$case_name: $*" >&2
    exit 1
}
windows_path() {
    echo "Z:$(echo "$1" | tr / '\\')"
}
rename_folder() {
    "$wine_run" "$program" "$(windows_path "$folder")" "$(windows_path "$report")" "$@" \
        >"$work/run.txt"
}
# The run with a racer that starts once the folder is listed and may follow the run's
# progress; stop_racer ends it and gives its status.
progress=$work/progress
rename_folder_racing() {
    echo 0 >"$progress"
    "$racer" "$@" "$work/go" "$work/ready" "$work/stop" >"$work/racer.txt" &
    racer_pid=$!
    rename_folder "$(windows_path "$work/go")" "$(windows_path "$work/ready")" \
        "$(windows_path "$progress")" || fail "the run failed: $(cat "$work/run.txt")"
}
# The report's line for an old name: "kept<TAB>old<TAB>new<TAB>reason".
reported() {
    old=$1 awk -F '\t' '$2 == ENVIRON["old"]' "$report"
}
expect_reason() {
    local line
    line=$(reported "$1")
    [ "$(cut -f4 <<<"$line")" = "$2" ] || fail "$1: reported as \"$line\", not \"$2\""
}
hidden_mark() {
    getfattr --only-values -n user.DOSATTRIB "$1" 2>/dev/null || true
}
content() {
    cat "$1" 2>/dev/null || echo "<missing>"
}
# The files of the folders given that hold exactly this content.
holding() {
    local text=$1
    shift
    grep -lx -- "$text" "$@" 2>/dev/null || true
}
stop_racer() {
    touch "$work/stop"
    local status=0
    wait "$racer_pid" || status=$?
    cat "$work/racer.txt"
    return $status
}

case $case_name in
old_names)
    for name in 'a\b.jpg' 'c.jpg' 'd?.jpg' 'e*.jpg' 'f<g>.jpg'; do
        printf '%s' "$name" >"$folder/$name"
    done
    rename_folder
    # In the list's order: a\b.jpg, c.jpg, d?.jpg, e*.jpg, f<g>.jpg.
    [ "$(content "$folder/pix1.jpg")" = "c.jpg" ] || fail "c.jpg was not renamed to pix1.jpg"
    for name in 'a\b.jpg' 'd?.jpg' 'e*.jpg' 'f<g>.jpg'; do
        [ "$(content "$folder/$name")" = "$name" ] || fail "$name was touched"
        expect_reason "$name" "система не принимает прежнее имя"
    done
    [ "$(wc -l <"$report")" -eq 4 ] || fail "report: $(cat "$report")"
    ;;
not_files)
    mkfifo "$folder/a.jpg"
    printf 'b' >"$folder/b.jpg"
    rename_folder
    [ -p "$folder/a.jpg" ] || fail "the pipe a.jpg was renamed"
    [ "$(content "$folder/pix1.jpg")" = "b" ] || fail "b.jpg was not renamed to pix1.jpg"
    expect_reason a.jpg "это не файл, а канал, сокет или устройство"
    [ "$(wc -l <"$report")" -eq 1 ] || fail "report: $(cat "$report")"
    ;;
lookalike_names)
    printf 'listed' >"$folder/b"$'\xff'".jpg"
    printf 'hidden' >"$folder/b"$'\xfe'".jpg"
    setfattr -n user.DOSATTRIB -v '"0x2"' "$folder/b"$'\xfe'".jpg"
    printf 'alone' >"$folder/d"$'\xff'".jpg"
    rename_folder
    # Both show as b\uFFFD.jpg; only one of them is listed.
    [ "$(content "$folder/b"$'\xff'".jpg")" = "listed" ] || fail "the listed b?.jpg was touched"
    [ "$(content "$folder/b"$'\xfe'".jpg")" = "hidden" ] || fail "the hidden b?.jpg was touched"
    [ "$(getfattr --only-values -n user.DOSATTRIB "$folder/b"$'\xfe'".jpg")" = "0x2" ] ||
        fail "the hidden b?.jpg lost its hidden attribute"
    [ ! -e "$folder/pix0.jpg" ] || fail "pix0.jpg holds $(content "$folder/pix0.jpg")"
    expect_reason "b"$'\xef\xbf\xbd'".jpg" "под этим именем в папке видно несколько файлов, ни один не тронут"
    [ "$(content "$folder/pix1.jpg")" = "alone" ] || fail "d?.jpg was not renamed to pix1.jpg"
    [ "$(wc -l <"$report")" -eq 1 ] || fail "report: $(cat "$report")"
    ;;
folder_exchange)
    other=$work/other
    mkdir "$other"
    count=60
    for i in $(seq -w 0 $((count - 1))); do
        printf 'shown %s' "$i" >"$folder/a$i.jpg"
        printf 'other %s' "$i" >"$other/a$i.jpg"
    done
    shown_inode=$(stat -c %i "$folder")
    rename_folder_racing exchange "$folder" "$other"
    stop_racer || fail "the racer failed"
    if [ "$(stat -c %i "$folder")" != "$shown_inode" ]; then
        mv "$folder" "$work/swap" && mv "$other" "$folder" && mv "$work/swap" "$other"
    fi
    [ "$(stat -c %i "$folder")" = "$shown_inode" ] || fail "cannot tell the folders apart"
    # Every content once, in one of the two folders; anything else is an empty file.
    for i in $(seq -w 0 $((count - 1))); do
        for side in shown other; do
            found=$(holding "$side $i" "$folder"/* "$other"/* | wc -l)
            [ "$found" -eq 1 ] || fail "\"$side $i\" is in $found files"
        done
    done
    for file in "$folder"/* "$other"/*; do
        [ -s "$file" ] || continue
        grep -qx '\(shown\|other\) [0-9]*' "$file" || fail "$file holds $(content "$file")"
    done
    for file in "$other"/*; do
        [ -z "$(hidden_mark "$file")" ] || fail "$file of the other folder got an attribute"
    done
    moved_out=0 other_renamed=0
    for i in $(seq -w 0 $((count - 1))); do
        shown_file=$(holding "shown $i" "$folder"/* "$other"/*)
        other_file=$(holding "other $i" "$folder"/* "$other"/*)
        if [ "$(dirname "$shown_file")" != "$folder" ]; then
            moved_out=$((moved_out + 1))
            expect_reason "a$i.jpg" "папку подменили во время переименования: файл оказался в другой папке"
        elif [ "$other_file" != "$other/a$i.jpg" ]; then
            other_renamed=$((other_renamed + 1))
            expect_reason "a$i.jpg" "папку подменили во время переименования: переименован файл другой папки"
        elif [ "$shown_file" = "$folder/a$i.jpg" ]; then
            [ -n "$(reported "a$i.jpg")" ] || fail "a$i.jpg kept its name without a word"
        else
            [ -z "$(reported "a$i.jpg")" ] || fail "a$i.jpg was renamed, yet reported"
            [ "$(hidden_mark "$shown_file")" = "0x2" ] || fail "$shown_file is not hidden"
        fi
    done
    echo "moved out of the folder: $moved_out, files of the other folder renamed: $other_renamed"
    ;;
names_taken_ahead)
    count=200
    for i in $(seq -w 0 $((count - 1))); do
        printf 'file %s' "$i" >"$folder/a$i.jpg"
    done
    mkdir "$work/own"
    rename_folder_racing take-names "$folder" pix .jpg "$work/own" "$progress"
    stop_racer || fail "the other program lost files"
    for i in $(seq -w 0 $((count - 1))); do
        found=$(holding "file $i" "$folder"/* | wc -l)
        [ "$found" -eq 1 ] || fail "\"file $i\" is in $found files"
        if [ -e "$folder/a$i.jpg" ] && [ -z "$(reported "a$i.jpg")" ]; then
            fail "a$i.jpg kept its name without a word"
        fi
    done
    for file in "$folder"/*; do
        grep -qx 'file [0-9]*' "$file" || fail "$file holds \"$(content "$file")\""
    done
    ;;
*)
    fail "no such case"
    ;;
esac
chmod -R u+w "$work"
echo "$case_name: $(cat "$work/run.txt" | tr -d '\r'), $(wc -l <"$report") reported"
