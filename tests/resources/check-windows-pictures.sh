#!/usr/bin/env bash
# The picture tool of the Windows build makes a cursor of the pointer with its hot spot at
# the fingertip (12, 1) and refuses a source that it cannot read. (Its icon is read back by
# Qt's decoder in pictures_test.)
#   check-windows-pictures.sh TOOL IMAGES_DIR WORK_DIR
set -euo pipefail
tool=$1 images=$2 work=$3
mkdir -p "$work"
"$tool" "$work/pointing-hand.cur" "$images/pointing-hand.xpm" 12 1
# Header: reserved 0, type 2 (cursor), one entry; the entry: 32 x 32, 16 colours, hot spot.
header=$(od -An -tu2 -N6 "$work/pointing-hand.cur" | tr -s ' ')
entry=$(od -An -tu1 -j6 -N4 "$work/pointing-hand.cur" | tr -s ' ')
hotspot=$(od -An -tu2 -j10 -N4 "$work/pointing-hand.cur" | tr -s ' ')
[ "$header" = " 0 2 1" ] || { echo "cursor header: $header" >&2; exit 1; }
[ "$entry" = " 32 32 16 0" ] || { echo "cursor entry: $entry" >&2; exit 1; }
[ "$hotspot" = " 12 1" ] || { echo "cursor hot spot: $hotspot" >&2; exit 1; }
# A source that is not an XPM of our kind is refused.
printf 'not a picture' >"$work/broken.xpm"
if "$tool" "$work/broken.ico" "$work/broken.xpm" 2>/dev/null; then
    echo "a broken source was taken" >&2
    exit 1
fi
echo "cursor as expected, a broken source refused"
