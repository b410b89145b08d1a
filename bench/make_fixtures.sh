#!/usr/bin/env bash
# Makes the benchmark fixtures in the folder given: empty files named like camera
# pictures, with hidden files and files of other kinds mixed in (see fixtures.h).
set -euo pipefail

root=$1
sizes=(10000 100000)

# IMG_0001.JPG .. IMG_<n>.JPG; per hundred one dot-name and one sidecar; every thousandth
# picture (7, 1007, ...) hidden through Samba's attribute text "0x2".
make_listing() {
    local folder=$1 n=$2
    mkdir -p "$folder"
    (
        cd "$folder"
        seq -f 'IMG_%04g.JPG' 1 "$n" | xargs -r touch
        seq -f '.IMG_%04g.JPG' 100 100 "$n" | xargs -r touch
        seq -f 'IMG_%04g.XMP' 100 100 "$n" | xargs -r touch
        for number in $(seq 7 1000 "$n"); do
            setfattr -n user.DOSATTRIB -v '"0x2"' "$(printf 'IMG_%04d.JPG' "$number")"
        done
    )
}

# a0.jpg .. a<n-1>.jpg, which the rename benchmarks rename back and forth.
make_rename_folder() {
    local folder=$1 n=$2
    mkdir -p "$folder"
    (cd "$folder" && seq -f 'a%g.jpg' 0 $((n - 1)) | xargs -r touch)
}

for n in "${sizes[@]}"; do
    make_listing "$root/list-$n" "$n"
    make_rename_folder "$root/rename-$n" "$n"
done
make_rename_folder "$root/shell-10000" 10000
make_listing "$root/small" 20
