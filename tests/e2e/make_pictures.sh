#!/usr/bin/env bash
# scripts/make-pictures still makes every picture at its size, and the pictures committed
# to the tree are the ones it makes now: a change of the look must bring new pictures.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_setup.bash" "$build"
tree="$(cd "$(dirname "$0")/../.." && pwd)"
out="$WORK"

"$tree/scripts/make-pictures" "$build" "$out" 2>/dev/null

check() {
  local file="$1" size="$2"
  [ -f "$out/$file" ] || { echo "FAIL: make-pictures made no $file" >&2; exit 1; }
  local made
  made=$(identify -format '%wx%h' "$out/$file")
  [ "$made" = "$size" ] || { echo "FAIL: $file is $made, not $size" >&2; exit 1; }
  local differ
  differ=$(compare -metric AE "$out/$file" "$tree/$file" null: 2>&1) || true
  [ "$differ" = "0" ] || {
    echo "FAIL: $file in the tree differs from what scripts/make-pictures makes now" \
      "($differ pixels); run it and commit the pictures" >&2
    exit 1
  }
}

check docs/pictures/title.png 640x400
check docs/pictures/room.png 640x400
for size in 48 128 256; do
  check "data/icons/hicolor/${size}x${size}/apps/glix.png" "${size}x${size}"
done
echo "make-pictures: every picture made, at its size, as committed"
