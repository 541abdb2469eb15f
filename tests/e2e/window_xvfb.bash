# Shared by the window tests: a temporary folder `work` (unless the script set one), `fail`
# (unless the script defined its own), a virtual X display of their own, and the game and the
# display ended with the script. Each test sets `game_pid` to the game it starts.
work="${work:-$(mktemp -d)}"
# Games the tests play are kept there, not among the tester's own.
export XDG_STATE_HOME="$work/state"

if ! declare -F fail >/dev/null; then
  # fail MESSAGE: ends the test, with what the game wrote to game.log, if anything.
  fail() {
    echo "FAIL: $1" >&2
    [[ -s "$work/game.log" ]] && cat "$work/game.log" >&2
    exit 1
  }
fi

xvfb_pid=""
game_pid=""

cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# need_tools TOOL...: fails naming the first that is not installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (see scripts/packages.sh)"
  done
}

# Starts Xvfb on a free display, which it picks itself and writes to fd 3, and points DISPLAY
# at it once it answers. -noreset: the server otherwise starts afresh each time its last
# client leaves, as between two games, and drops the next game's connection while it does.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  [[ -s "$work/display" ]] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
}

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
