#!/usr/bin/env bash
# The game in a real window on a virtual X display, played as a person would: the title
# screen's colours at known cells, the two choices typed on the window's keyboard, then the
# window closed with its close button's message, which must end the program with success.
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$(dirname "$0")/window_xvfb.bash"
need_tools Xvfb xdotool import python3
start_xvfb

game=("$build/app/glix" --window --scale 1)
"${game[@]}" >"$work/game.log" 2>&1 &
game_pid=$!

await_window

# The window at scale 1 is the 640x400 picture: 40 cells of 16x16 pixels across, 25 down.
shot() { import -window "$window" -depth 8 txt:- >"$work/shot.txt"; }

# cell_colours ROW COLUMN: the distinct colours of the cell at text position (ROW, COLUMN),
# counted from 1, as "#RRGGBB" words, sorted. "pairs" is added when every pixel in an even
# column equals its right neighbour, as it must when each glyph pixel is doubled in width.
cell_colours() {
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

# expect_glyph ROW COLUMN COLOUR: the cell shows a glyph in COLOUR on black, doubled.
expect_glyph() {
  local shown
  shown=$(cell_colours "$1" "$2")
  [[ "$shown" == "#000000 $3 pairs" ]] || fail "cell at row $1, column $2 shows '$shown', not a doubled glyph in $3 on black"
}

# wait_for_glyph ROW COLUMN COLOUR: until the cell shows it, for up to 20 seconds.
wait_for_glyph() {
  for _ in $(seq 80); do
    shot
    [[ "$(cell_colours "$1" "$2")" == "#000000 $3 pairs" ]] && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended early"
    sleep 0.25
  done
  expect_glyph "$@"
}

# The title is finished once its last line shows: "Easy (1)    Difficult (2)" in brown.
wait_for_glyph 22 8 '#AA5500'
expect_glyph 8 16 '#5555FF'   # "Welcome to", light blue
expect_glyph 12 14 '#AA00AA'  # "GLIX OF TOVAL", magenta
expect_glyph 14 11 '#FFFF55'  # "By Zandervollimark", yellow
expect_glyph 17 8 '#55FFFF'   # "Use arrow key to play or", light cyan
expect_glyph 18 5 '#55FFFF'   # "joystick to control your worm.", light cyan
expect_glyph 20 11 '#AA5500'  # "Choose skill level:", brown
[[ "$(cell_colours 1 1)" == "#000000 pairs" ]] || fail "the top-left cell is not blank"
[[ "$(cell_colours 18 40)" == "#000000 pairs" ]] || fail "row 18, column 40 is not blank"

# The skill digit, then a plain k: the emulated Caps Lock makes it the "K" that is asked for.
xdotool key --window "$window" 1
wait_for_glyph 13 10 '#00AAAA'  # "(J)oystick OR (K)eyboard", cyan
xdotool key --window "$window" k
wait_for_glyph 12 16 '#55FF55'  # "GET READY !", light green

python3 "$here/close_window.py" "$window"
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$game_pid" 2>/dev/null && fail "the program still runs 5 seconds after its window was closed"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 0 ]] || fail "the program ended with status $status after its window was closed"
echo "window title: passed"
