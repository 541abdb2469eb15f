#!/usr/bin/env bash
# The player's own keys in a real window on a virtual X display: with "w 1" and "i k" in the
# key file, W and I choose the skill and the keyboard, and the recording holds the PC's keys
# that the game read, 1 and K, never W or I.
set -euo pipefail
build="$1"
source "$(dirname "$0")/window_xvfb.bash"
need_tools Xvfb xdotool import
start_xvfb

mkdir -p "$work/config/glix"
printf 'w 1\ni k\n' >"$work/config/glix/keys"
XDG_CONFIG_HOME="$work/config" "$build/app/glix" --window --scale 1 --mute \
  --record "$work/game.rec" >"$work/game.log" 2>&1 &
game_pid=$!
await_window
await_glyph "${skill_prompt[@]}"
xdotool key --window "$window" w
await_glyph "${controls_prompt[@]}"
xdotool key --window "$window" i
await_glyph "${in_play[@]}"
python3 "$(dirname "$0")/close_window.py" "$window"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 0 ]] || fail "closing the window ended the game with status $status"
# Key lines give the code the game read: 49 is "1", 75 "K" (Caps Lock on); W 87, I 73.
grep -q '^key 49 ' "$work/game.rec" || fail "W did not give 1: $(grep '^key' "$work/game.rec" | tr '\n' ' ')"
grep -q '^key 75 ' "$work/game.rec" || fail "I did not give K: $(grep '^key' "$work/game.rec" | tr '\n' ' ')"
! grep -qE '^key (87|73|119|105) ' "$work/game.rec" || fail "the recording holds W or I"
# The game went on from the choices: GET READY came, so both keys counted.
printf 'replay %s\nuntil GET READY !\ntime\n' "$work/game.rec" | "$build/tools/glix-sim" >/dev/null ||
  fail "the recording does not reach GET READY"
echo "all checks passed"
