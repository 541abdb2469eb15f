#!/usr/bin/env bash
# The X server killed mid-game, once in play and once while paused: the game ends with status
# 1 and its own message (not Xlib's), and the recording it was writing, a kept game or one
# asked for by --record, ends with a line saying the host failed, so that it replays up to
# there. A kept game is kept and the old ones pruned, as after any other end.
set -euo pipefail
build="$1"
source "$(dirname "$0")/window_xvfb.bash"
need_tools Xvfb xdotool import

games="$XDG_STATE_HOME/glix/games"

# lose_display HOW ARGS...: glix with ARGS in a window on a display of its own, into play,
# paused first when HOW is "paused"; the display is then killed, and the game must end by it.
lose_display() {
  local how=$1
  shift
  start_xvfb
  "$build/app/glix" --window --scale 1 --mute "$@" >"$work/out" 2>"$work/err" &
  game_pid=$!
  await_window "$how: "
  start_playing
  if [[ "$how" == paused ]]; then
    xdotool key --window "$window" Pause
    for _ in $(seq 100); do
      [[ "$(xdotool getwindowname "$window")" == "GLIX - paused" ]] && break
      sleep 0.05
    done
    [[ "$(xdotool getwindowname "$window")" == "GLIX - paused" ]] || fail "$how: the game did not pause"
  fi
  kill -KILL "$xvfb_pid"
  xvfb_pid=""
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [[ $status -eq 1 ]] || fail "$how: the display's end ended the game with status $status"
  local said
  said=$(cat "$work/err")
  [[ "$said" == "glix: the window's display went away (its X server closed the connection)" ]] ||
    fail "$how: the display's end was reported as '$said'"
}

# ends_with_failure FILE: the recording's last line is the host's failure, and glix-sim
# replays it up to there.
ends_with_failure() {
  tail -n 1 "$1" | grep -q '^end failure +' ||
    fail "the recording does not end with the failure: '$(tail -n 1 "$1")'"
  local sim_out
  sim_out=$(printf 'replay %s\nrun 600000\n' "$1" | "$build/tools/glix-sim" 2>&1) || true
  grep -qx "replay: the recording was cut short here: a failure of the host" <<<"$sim_out" ||
    fail "glix-sim does not replay $1 to its end: $sim_out"
}

lose_display playing --record "$work/game.rec"
ends_with_failure "$work/game.rec"

# Thirty old games, more than are kept: the game that lost its display prunes them.
mkdir -p "$games"
chmod 700 "$XDG_STATE_HOME/glix" "$games"
for i in $(seq -w 10 39); do
  printf 'glix-recording 1\nwait-count-us 1000\nend signal 2 +500\n' \
    >"$games/glix-20200101T0000${i}Z.glixrec"
done
lose_display paused
newest=$(find "$games" -name 'glix-2*.glixrec' ! -name 'glix-2020*' | sort | tail -n 1)
[[ -n "$newest" ]] || fail "the game that lost its display was not kept: $(ls -A "$games" | tr "\n" " ")"
ends_with_failure "$newest"
kept=$(find "$games" -name '*.glixrec' | wc -l)
[[ $kept -le 30 ]] || fail "the game that lost its display pruned nothing: $kept kept"
echo "window display lost: passed"
