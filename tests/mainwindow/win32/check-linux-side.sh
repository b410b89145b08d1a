#!/usr/bin/env bash
# The Windows program renames the files of a Linux folder under Wine and sets their
# attributes, and Linux sees them as Wine keeps them: read-only as the mode without write
# bits, hidden as the text "0x2" in user.DOSATTRIB.
#   check-linux-side.sh RUN.exe WINE_RUN WORK_DIR
set -euo pipefail
program=$1 wine_run=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
printf 'a' >"$work/a.jpg"
printf 'b' >"$work/b.jpg"
printf 'c' >"$work/c.txt"
# Wine's drive Z: is the Linux root.
BASTREL_LINUX_SIDE_FOLDER="Z:$(echo "$work" | tr / '\\')" "$wine_run" "$program"
fail() {
    echo "$*" >&2
    exit 1
}
[ "$(ls "$work" | tr '\n' ' ')" = "c.txt pix0.jpg pix1.jpg " ] || fail "names: $(ls "$work")"
[ "$(cat "$work/pix0.jpg")$(cat "$work/pix1.jpg")" = "ab" ] || fail "contents moved"
for name in pix0.jpg pix1.jpg; do
    mode=$(stat -c %a "$work/$name")
    [ $((0$mode & 0222)) -eq 0 ] || fail "$name has mode $mode, with write bits"
    hidden=$(getfattr --only-values -n user.DOSATTRIB "$work/$name" 2>/dev/null || true)
    [ "$hidden" = "0x2" ] || fail "$name has user.DOSATTRIB \"$hidden\""
done
[ -w "$work/c.txt" ] || fail "c.txt lost its write bit"
getfattr -n user.DOSATTRIB "$work/c.txt" >/dev/null 2>&1 && fail "c.txt got user.DOSATTRIB"
chmod -R u+w "$work"
echo "renamed under Wine; Linux sees read-only as the mode and hidden as user.DOSATTRIB 0x2"
