#!/usr/bin/env bash
# Closing the window, over and over, both ways a window goes: asked to close, as a window
# manager's close button does, and destroyed from outside (`xdotool windowclose`). Each is a
# close: the program ends with status 0 and says nothing. The X errors that used to end it
# with status 1 came from races, once in a few dozen closes, so each way is tried many times,
# at different moments after the window shows.
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
rounds=25

fail() {
  echo "FAIL: $1" >&2
  [[ -s "$work/err" ]] && cat "$work/err" >&2
  exit 1
}

source "$(dirname "$0")/window_xvfb.bash"
need_tools Xvfb xdotool python3
start_xvfb

# close_once WAY ROUND: starts the game, closes its window WAY ("ask" or "destroy") a little
# after it shows, and checks how the program ended.
close_once() {
  "$build/app/glix" --window --scale 1 --mute >"$work/out" 2>"$work/err" &
  game_pid=$!
  await_window "$1 $2: "
  # From at once to a good half second, so the close meets the game in its various waits.
  sleep "0.$(( ($2 * 37) % 60 ))"
  if [[ "$1" == ask ]]; then
    python3 "$here/close_window.py" "$window"
  else
    xdotool windowclose "$window"
  fi
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$game_pid" 2>/dev/null && fail "$1 $2: the program still runs 5 seconds after the close"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [[ $status -eq 0 ]] || fail "$1 $2: the program ended with status $status"
  [[ -s "$work/err" ]] && fail "$1 $2: the program wrote to standard error"
  return 0
}

for round in $(seq "$rounds"); do
  close_once ask "$round"
  close_once destroy "$round"
done
echo "window close: passed ($rounds closes each way)"
