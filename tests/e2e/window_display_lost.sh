#!/usr/bin/env bash
# The X server killed mid-play: the game ends with status 1 and its own message (not Xlib's),
# and the recording it was writing ends with a line saying the host failed, so that it
# replays up to there.
set -euo pipefail
build="$1"
source "$(dirname "$0")/window_xvfb.bash"
need_tools Xvfb xdotool
start_xvfb

"$build/app/glix" --window --scale 1 --mute --record "$work/game.rec" >"$work/out" \
  2>"$work/err" &
game_pid=$!
await_window
sleep 4  # past the title's crawl, at the skill prompt
xdotool key --window "$window" 1
sleep 0.5
xdotool key --window "$window" k
sleep 2  # in play
kill -KILL "$xvfb_pid"
xvfb_pid=""
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 1 ]] || fail "the display's end ended the game with status $status"
said=$(cat "$work/err")
[[ "$said" == "glix: the window's display went away (its X server closed the connection)" ]] ||
  fail "the display's end was reported as '$said'"
tail -n 1 "$work/game.rec" | grep -q '^end failure +' ||
  fail "the recording does not end with the failure: '$(tail -n 1 "$work/game.rec")'"
sim_out=$(printf 'replay %s\nrun 600000\n' "$work/game.rec" | "$build/tools/glix-sim" 2>&1) || true
grep -qx "replay: the recording was cut short here: a failure of the host" <<<"$sim_out" ||
  fail "glix-sim does not replay the recording to its end: $sim_out"
echo "window display lost: passed"
