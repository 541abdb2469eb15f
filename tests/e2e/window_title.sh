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

# expect_glyph ROW COLUMN COLOUR: the cell, in the picture await_glyph last read, shows a
# glyph in COLOUR on black, doubled.
expect_glyph() {
  local shown
  shown=$(cell_colours "$1" "$2" again)
  [[ "$shown" == "#000000 $3 pairs" ]] || fail "cell at row $1, column $2 shows '$shown', not a doubled glyph in $3 on black"
}

# The title is finished once its last line shows: "Easy (1)    Difficult (2)" in brown.
await_glyph "${skill_prompt[@]}"
expect_glyph 8 16 '#5555FF'   # "Welcome to", light blue
expect_glyph 12 14 '#AA00AA'  # "GLIX OF TOVAL", magenta
expect_glyph 14 11 '#FFFF55'  # "By Zandervollimark", yellow
expect_glyph 17 8 '#55FFFF'   # "Use arrow key to play or", light cyan
expect_glyph 18 5 '#55FFFF'   # "joystick to control your worm.", light cyan
expect_glyph 20 11 '#AA5500'  # "Choose skill level:", brown
[[ "$(cell_colours 1 1 again)" == "#000000 pairs" ]] || fail "the top-left cell is not blank"
[[ "$(cell_colours 18 40 again)" == "#000000 pairs" ]] || fail "row 18, column 40 is not blank"

# The skill digit, then a plain k: the emulated Caps Lock makes it the "K" that is asked for.
xdotool key --window "$window" 1
await_glyph "${controls_prompt[@]}"  # "(J)oystick OR (K)eyboard", cyan
xdotool key --window "$window" k
await_glyph "${get_ready[@]}"  # "GET READY !", light green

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
