#!/usr/bin/env bash
# A game recorded in a real window on a virtual X display (keys typed at real times, the game
# lost, the window closed at the end screen) replays in a window to the same picture of the
# end screen, and in glix-sim to that screen; the replay then stops by itself and says that
# the recording was cut short where the window was closed.
set -euo pipefail
build="$1"
source "$(dirname "$0")/window_xvfb.bash"
need_tools Xvfb xdotool import compare python3
start_xvfb


# A short unit of delay: the worm soon loses its lives, at the pace of the tone queue.
"$build/app/glix" --window --scale 1 --mute --wait-count-us 200 --record "$work/game.rec" \
  >"$work/game.log" 2>&1 &
game_pid=$!
await_window
await_glyph "${skill_prompt[@]}"
shot title
xdotool key --window "$window" 2
await_glyph "${controls_prompt[@]}"
xdotool key --window "$window" k
# Steered once the room is drawn, a key and then another a moment later.
await_glyph "${in_play[@]}"
xdotool key --window "$window" Left
sleep 0.3
xdotool key --window "$window" Down
# Left alone, the worm loses every life within some 17 s of the start; the end screen then
# stays until the window is closed: "YOUR NEW RANK IS ZERO." in cyan from row 17, column 9,
# and "or <Q> to quit" in grey at the start of row 23. The player waits there two seconds,
# so that the replay, looked at a second after its end screen shows, still runs.
await_glyph 17 9 '#00AAAA'
await_glyph 23 1 '#AAAAAA'
sleep 2
shot played
same title played && fail "the window shows the title still, or nothing"
python3 "$(dirname "$0")/close_window.py" "$window"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 0 ]] || fail "closing the window ended the game with status $status"
tail -n 1 "$work/game.rec" | grep -q '^end closed +' || fail "the recording does not end with the close"

# The simulator finds the end screen in the recording, and when it came.
sim_out=$(printf 'replay %s\nuntil or <Q> to quit\ntime\nrun 600000\nscreen\n' "$work/game.rec" |
  "$build/tools/glix-sim") || fail "glix-sim did not replay the recording: $sim_out"
prompt_ms=$(sed -n 1p <<<"$sim_out")
[[ "$prompt_ms" =~ ^[0-9.]+$ ]] || fail "glix-sim does not reach the end screen: '$sim_out'"
grep -qx "replay: the recording was cut short here: the window was closed" <<<"$sim_out" ||
  fail "glix-sim does not stop where the window was closed: $(head -n 3 <<<"$sim_out"); $(tail -n 4 "$work/game.rec")"
grep -q "YOUR NEW RANK IS ZERO." <<<"$sim_out" || fail "glix-sim does not end on the end screen"

# The replay: it waits where the player waited, shows the same end screen and then stops.
"$build/app/glix" --window --scale 1 --mute --replay "$work/game.rec" >"$work/game.log" 2>&1 &
game_pid=$!
await_window
started=$(date +%s.%N)
xdotool key --window "$window" 1  # the player's keys do nothing in a replay
# A second after the end screen appeared in the recording, and as long before the close.
python3 -c "import time; time.sleep(max(0, $prompt_ms / 1000 + 1.0 - (time.time() - $started)))"
shot replayed
same played replayed || fail "the replay's end screen differs from the game's"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 0 ]] || fail "the replay ended with status $status"
grep -qx "glix: the recording was cut short here: the window was closed" "$work/game.log" ||
  fail "the replay did not say where the recording stops"
# SIGTERM from outside finishes the recording before it ends the program, as it would have.
"$build/app/glix" --window --scale 1 --mute --record "$work/term.rec" >"$work/game.log" 2>&1 &
game_pid=$!
await_window
await_glyph "${skill_prompt[@]}"
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 143 ]] || fail "SIGTERM ended the game with status $status"
tail -n 1 "$work/term.rec" | grep -q '^end signal 15 +' ||
  fail "the recording does not end with SIGTERM: '$(tail -n 1 "$work/term.rec")'"
grep -q '^empty ' "$work/term.rec" || fail "the reads at the skill prompt are missing"
# A disk that fills up stops the recording; a signal that then ends the game says so too.
"$build/app/glix" --window --scale 1 --mute --record /dev/full >"$work/game.log" 2>&1 &
game_pid=$!
await_window
await_glyph "${skill_prompt[@]}"
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 143 ]] || fail "SIGTERM ended the game on /dev/full with status $status"
grep -qxF "glix: the recording stopped early: /dev/full: No space left on device" "$work/game.log" ||
  fail "a full disk went unsaid when a signal ended the game"
echo "window record and replay: passed"
