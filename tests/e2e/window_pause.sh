#!/usr/bin/env bash
# The game in a real window on a virtual X display, paused by the window's Pause key, by Esc,
# by the focus lost and by hiding the window: the title says so, the picture stands still for
# seconds, and the game goes on afterwards by Esc, Pause or a click on the picture.
set -euo pipefail
build="$1"
source "$(dirname "$0")/window_xvfb.bash"
need_tools Xvfb xdotool import
start_xvfb

"$build/app/glix" --window --scale 1 --mute >"$work/game.log" 2>&1 &
game_pid=$!
await_window

shot() { import -window "$window" -depth 8 "$work/$1.png"; }
same() { [[ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" == 0 ]]; }
expect_title() {
  local name=""
  for _ in $(seq 40); do
    name=$(xdotool getwindowname "$window")
    [[ "$name" == "$1" ]] && return 0
    sleep 0.05
  done
  fail "the window is named '$name', not '$1'"
}

# The title crawl, the skill and the controls, then the worm under way.
sleep 4
xdotool key --window "$window" 1
sleep 0.5
xdotool key --window "$window" k
sleep 3

xdotool key --window "$window" Pause
expect_title "GLIX - paused"
sleep 0.2
shot paused1
sleep 3
shot paused2
same paused1 paused2 || fail "the picture changed while paused"
xdotool key --window "$window" Left  # taken by nobody while paused
xdotool key --window "$window" Pause
expect_title "GLIX"
sleep 1
shot running
same paused2 running && fail "the game did not go on after the pause"

# Esc pauses as Pause does, and the game never sees it.
xdotool key --window "$window" Escape
expect_title "GLIX - paused"
sleep 0.2
shot paused3
sleep 1
shot paused4
same paused3 paused4 || fail "the picture changed while paused by Esc"
xdotool key --window "$window" Escape
expect_title "GLIX"

# The focus lost pauses, and the focus back leaves the game paused until Esc.
xdotool windowfocus --sync "$window"
root=$(xwininfo -root | awk '/Window id/ {print $4}')
xdotool windowfocus "$root"
expect_title "GLIX - paused"
sleep 0.2
shot unfocused1
sleep 2
shot unfocused2
same unfocused1 unfocused2 || fail "the picture changed while the window had no focus"
xdotool windowfocus --sync "$window"
sleep 0.5
[[ "$(xdotool getwindowname "$window")" == "GLIX - paused" ]] ||
  fail "the focus back ended the pause by itself"
xdotool key --window "$window" Escape
expect_title "GLIX"

# Hidden, the window pauses too, and shows the same picture when it comes back; having lost
# the focus with it, it stays paused until a click on the picture.
xdotool windowunmap "$window"
expect_title "GLIX - paused"
sleep 2
xdotool windowmap "$window"
sleep 0.5
[[ "$(xdotool getwindowname "$window")" == "GLIX - paused" ]] ||
  fail "the window shown again went on without the player"
xdotool mousemove --window "$window" 100 100 click 1
expect_title "GLIX"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
echo "window pause: passed"
