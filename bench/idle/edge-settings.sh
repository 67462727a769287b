#!/bin/bash
# Lays out a program folder whose settings start the program minimized and,
# with "edges", tick all four screen edges: minimized, the edge watch is on.
# Usage: edge-settings.sh FOLDER EXECUTABLE [edges]. Runs on $DISPLAY.
set -euo pipefail
folder=$1
mkdir -p "$folder"
cp "$2" "$folder/"
# The first start writes the default settings.
"$folder/$(basename "$2")" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
    [ "$(stat -c %s "$folder/ClipZet.ini" 2>/dev/null || echo 0)" -ge 396 ] && break
    sleep 0.1
done
kill "$pid"
wait "$pid" 2>/dev/null || true
# Int16 fields, little-endian: 288 start minimized; 274, 276, 278, 280 the
# top, bottom, left and right edges.
offsets="288"
[ "${3:-}" = edges ] && offsets="$offsets 274 276 278 280"
for offset in $offsets; do
    printf '\001\000' | dd of="$folder/ClipZet.ini" bs=1 seek="$offset" conv=notrunc status=none
done
