#!/usr/bin/env bash
# Packs FOLDER of STAGING into ZIP so that the same files always give the same bytes: entries
# in the order of their names, folders 755, files 644 and programs 755 whatever the umask,
# every time SOURCE_DATE_EPOCH when it is set (local times in the zip read as UTC), and no
# extra fields, which would hold the owner's ids.
#   pack-zip.sh STAGING FOLDER ZIP
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 STAGING FOLDER ZIP" >&2
    exit 2
fi
staging=$1 folder=$2 zip=$3
cd "$staging"
find "$folder" -type d -exec chmod 755 {} +
find "$folder" -type f -exec chmod 644 {} +
find "$folder" -type f -name '*.exe' -exec chmod 755 {} +
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
fi
rm -f "$zip"
find "$folder" | LC_ALL=C sort | TZ=UTC zip -X -9 -q -@ "$zip"
