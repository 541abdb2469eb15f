# Shared by the window tests, over the common set-up: a temporary folder `work` (unless the
# script set one), `fail` that ends the test at once with what the game wrote to game.log
# (unless the script defined its own), a virtual X display of their own, and the game and the
# display ended with the script. Each test sets `game_pid` to the game it starts.
if ! declare -F fail >/dev/null; then
  fail() {
    echo "FAIL: $1" >&2
    [[ -s "$work/game.log" ]] && cat "$work/game.log" >&2
    exit 1
  }
fi
source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.bash" "$build"
work="$WORK"
# Games the tests play are kept there, not among the tester's own.
export XDG_STATE_HOME="$work/state"
game_pid=""
at_exit '[[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null'

# Sets `window` to the game's window once it shows (the game is `game_pid`); fails, with
# PREFIX before the reason, when the game ends first or no window shows within ten seconds.
# The window is created hidden and shown once it can draw, so only a visible one counts.
await_window() {
  local prefix=${1:-}
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^GLIX$' 2>/dev/null | head -n1 || true)
    [[ -n "$window" ]] && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "${prefix}the game ended before its window showed"
    sleep 0.05
  done
  fail "${prefix}no window named GLIX appeared"
}
