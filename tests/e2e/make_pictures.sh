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

# The animated game: its first frame at the window's size, under 1 MB, the same bytes.
[ -f "$out/docs/pictures/game.gif" ] || { echo "FAIL: make-pictures made no game.gif" >&2; exit 1; }
size=$(identify -format '%wx%h\n' "$out/docs/pictures/game.gif" | head -n 1)
[ "$size" = 640x400 ] || { echo "FAIL: game.gif is $size, not 640x400" >&2; exit 1; }
[ "$(stat -c %s "$out/docs/pictures/game.gif")" -lt 1000000 ] || { echo "FAIL: game.gif is 1 MB or more" >&2; exit 1; }
cmp -s "$out/docs/pictures/game.gif" "$tree/docs/pictures/game.gif" || {
  echo "FAIL: docs/pictures/game.gif in the tree differs from what scripts/make-pictures makes now;" \
    "run it and commit the pictures" >&2
  exit 1
}
check docs/pictures/title.png 640x400
check docs/pictures/room.png 640x400
for size in 16 32 48 128 256; do
  check "data/icons/hicolor/${size}x${size}/apps/glix.png" "${size}x${size}"
done
cmp -s "$out/data/icons/hicolor/scalable/apps/glix.svg" "$tree/data/icons/hicolor/scalable/apps/glix.svg" || {
  echo "FAIL: the scalable icon in the tree differs from what scripts/make-pictures makes now" >&2
  exit 1
}
for icon in 192 512 maskable-512; do
  check "platform/web/page/icons/glix-$icon.png" "${icon#maskable-}x${icon#maskable-}"
done
echo "make-pictures: every picture made, at its size, as committed"
