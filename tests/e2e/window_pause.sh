#!/usr/bin/env bash
# The game in a real window on a virtual X display, paused by the window's Pause key, by Esc,
# by the focus lost and by hiding the window: the title says so, the picture stands still for
# as long as the running game takes to change it three times (a second at least), and the
# game goes on afterwards by Esc, Pause or a click on the picture.
set -euo pipefail
build="$1"
source "$(dirname "$0")/window_xvfb.bash"
need_tools Xvfb xdotool import compare
start_xvfb

"$build/app/glix" --window --scale 1 --mute >"$work/game.log" 2>&1 &
game_pid=$!
await_window

# The title crawl, the skill and the controls, then the worm under way.
start_playing
pace=$(running_pace)

xdotool key --window "$window" Pause
expect_title "GLIX - paused"
await_settled paused
holds_still paused "$pace" || fail "the picture changed while paused"
xdotool key --window "$window" Left  # taken by nobody while paused
xdotool key --window "$window" Pause
expect_title "GLIX"
await_change paused

# Esc pauses as Pause does, and the game never sees it.
xdotool key --window "$window" Escape
expect_title "GLIX - paused"
await_settled paused
holds_still paused "$pace" || fail "the picture changed while paused by Esc"
xdotool key --window "$window" Escape
expect_title "GLIX"
await_change paused

# The focus lost pauses, and the focus back leaves the game paused until Esc.
xdotool windowfocus --sync "$window"
root=$(xwininfo -root | awk '/Window id/ {print $4}')
xdotool windowfocus "$root"
expect_title "GLIX - paused"
await_settled unfocused
holds_still unfocused "$pace" || fail "the picture changed while the window had no focus"
xdotool windowfocus --sync "$window"
holds_still unfocused "$pace" || fail "the focus back ended the pause by itself"
[[ "$(xdotool getwindowname "$window")" == "GLIX - paused" ]] ||
  fail "the focus back ended the pause by itself"
xdotool key --window "$window" Escape
expect_title "GLIX"
await_change unfocused

# Hidden, the window pauses too, and stands still when it comes back; having lost the focus
# with it, it stays paused until a click on the picture.
xdotool windowunmap "$window"
expect_title "GLIX - paused"
xdotool windowmap --sync "$window"
await_settled back
holds_still back "$pace" || fail "the window shown again went on without the player"
[[ "$(xdotool getwindowname "$window")" == "GLIX - paused" ]] ||
  fail "the window shown again went on without the player"
xdotool mousemove --window "$window" 100 100 click 1
expect_title "GLIX"
await_change back
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
echo "window pause: passed"
