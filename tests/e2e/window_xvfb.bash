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

# cell_colours ROW COLUMN: the distinct colours of the cell at text position (ROW, COLUMN) of
# a window at scale 1 (40 cells of 16x16 pixels across, 25 down), counted from 1, as
# "#RRGGBB" words, sorted, then "pairs" when every pixel in an even column equals its right
# neighbour, as it must when each glyph pixel is doubled in width. Reads a fresh picture of
# `window` unless told to read the last one again ("again" as a third word).
cell_colours() {
  [[ "${3:-}" == again ]] || import -window "$window" -depth 8 txt:- >"$work/shot.txt"
  awk -v x0=$(( ($2 - 1) * 16 )) -v y0=$(( ($1 - 1) * 16 )) '
    NR > 1 {
      split($1, at, /[,:]/)
      x = at[1] + 0; y = at[2] + 0
      if (x >= x0 && x < x0 + 16 && y >= y0 && y < y0 + 16) {
        colour[$3] = 1; pixel[x - x0, y - y0] = $3
      }
    }
    END {
      doubled = 1
      for (y = 0; y < 16; ++y) for (x = 0; x < 16; x += 2) if (pixel[x, y] != pixel[x + 1, y]) doubled = 0
      n = 0; for (c in colour) list[++n] = c
      for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (list[j] < list[i]) { t = list[i]; list[i] = list[j]; list[j] = t }
      out = ""; for (i = 1; i <= n; ++i) out = out list[i] " "
      print out (doubled ? "pairs" : "unpaired")
    }' "$work/shot.txt"
}

# await_glyph ROW COLUMN COLOUR: until the cell shows a doubled glyph in COLOUR on black, for
# up to 20 seconds; fails saying what it shows instead, or that the game ended.
await_glyph() {
  local shown="" until=$(($(date +%s) + 20))
  while (($(date +%s) <= until)); do
    shown=$(cell_colours "$1" "$2")
    [[ "$shown" == "#000000 $3 pairs" ]] && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for row $1, column $2"
    sleep 0.05
  done
  fail "cell at row $1, column $2 shows '$shown', not a doubled glyph in $3 on black"
}

# The cells that show each step of a game's start, as await_glyph reads them: the title's
# last line ("Easy (1)    Difficult (2)"), the controls' question, "GET READY !" (shown for
# some 0.7 s, less at a shorter unit of delay), and "LIVES" in the status rows of the room.
skill_prompt=(22 8 '#AA5500')
controls_prompt=(13 10 '#00AAAA')
get_ready=(12 16 '#55FF55')
in_play=(2 31 '#FFFF55')

# Chooses the skill (1 unless given) and the keyboard in `window`, each once it is asked, and
# returns once the room is drawn: the worm is under way.
start_playing() {
  await_glyph "${skill_prompt[@]}"
  xdotool key --window "$window" "${1:-1}"
  await_glyph "${controls_prompt[@]}"
  xdotool key --window "$window" k
  await_glyph "${in_play[@]}"
}

# Pictures of `window` by name in the work folder, and whether two of them are the same.
shot() { import -window "$window" -depth 8 "$work/$1.png"; }
same() { [[ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" == 0 ]]; }

# await_change NAME: until the window's picture differs from NAME's, for up to 10 seconds.
await_change() {
  for _ in $(seq 100); do
    shot now
    same "$1" now || return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for its picture to change"
    sleep 0.1
  done
  fail "the picture has not changed from $1's in 10 seconds"
}

# running_pace: how long, in milliseconds, the window's picture takes to change three times
# as the game runs; a span in which a game that went on would surely show that it did.
running_pace() {
  local start
  start=$(date +%s%N)
  shot pace
  for _ in 1 2 3; do
    await_change pace
    mv "$work/now.png" "$work/pace.png"
  done
  echo $(( ($(date +%s%N) - start) / 1000000 ))
}

# holds_still NAME MS: the picture stays NAME's, taken once it settled, for MS milliseconds
# (a second at least); says so at the first change.
holds_still() {
  local until=$(( $(date +%s%N) / 1000000 + ($2 > 1000 ? $2 : 1000) ))
  while (( $(date +%s%N) / 1000000 < until )); do
    shot now
    same "$1" now || return 1
    sleep 0.1
  done
}

# await_settled NAME: until two pictures a tenth of a second apart are the same (a frame on
# its way shown), the last kept as NAME; for up to 5 seconds.
await_settled() {
  shot "$1"
  for _ in $(seq 50); do
    sleep 0.1
    shot now
    same "$1" now && return 0
    mv "$work/now.png" "$work/$1.png"
  done
  fail "the picture did not settle within 5 seconds"
}

# expect_title NAME: until the window is named NAME, for up to 5 seconds.
expect_title() {
  local name=""
  for _ in $(seq 100); do
    name=$(xdotool getwindowname "$window")
    [[ "$name" == "$1" ]] && return 0
    sleep 0.05
  done
  fail "the window is named '$name', not '$1'"
}
