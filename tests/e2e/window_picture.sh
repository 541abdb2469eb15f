#!/usr/bin/env bash
# F12 in a real window on a virtual X display saves the screen as a PNG in the pictures
# folder, as 640x400 at scale 1, and says where; libpng comes with the first picture (in
# glix-picture.so), never with the window alone.
set -euo pipefail
build="$1"
source "$(dirname "$0")/window_xvfb.bash"
need_tools Xvfb xdotool import
start_xvfb

mkdir -p "$work/pictures"
XDG_PICTURES_DIR="$work/pictures" "$build/app/glix" --window --scale 1 --mute --no-keep \
  >"$work/game.log" 2>&1 &
game_pid=$!
await_window
await_glyph "${skill_prompt[@]}"
! grep -Eq '/(libpng|glix-picture\.so)[^/]*$' "/proc/$game_pid/maps" ||
  fail "the window loaded libpng before any picture was asked for"
xdotool key --window "$window" F12
for _ in $(seq 100); do
  grep -q "saved the screen" "$work/game.log" && break
  sleep 0.05
done
picture=$(ls "$work/pictures"/glix-*.png 2>/dev/null | head -n 1)
[[ -n "$picture" ]] || fail "F12 saved no picture in the pictures folder"
grep -qx "glix: saved the screen as $picture" "$work/game.log" || fail "F12 did not say where it saved"
file -b "$picture" | grep -q "^PNG image data, 640 x 400," || fail "the picture is $(file -b "$picture")"
grep -Eq '/glix-picture\.so$' "/proc/$game_pid/maps" || fail "the picture came without glix-picture.so"
finish
