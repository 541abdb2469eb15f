# The real glix in the 80x24 terminal that most terminals open with: the screen from the top
# without its colour bar, the game played there, the bar back at 80x25, and "too small" only
# below 24 rows.
source "$(dirname "$0")/terminal_tmux.bash"

wall=$(printf '▓%.0s' $(seq 40))
bar=$(printf '█%.0s' $(seq 40))

PANE_ROWS=24 start_glix || { fail "glix did not start"; finish; }
[ "$(pane_flag '#{pane_height}')" = 24 ] || fail "the pane is not 24 rows high"
expect_title
pane_text | grep -q "Terminal too small." && fail "an 80x24 terminal is called too small"
start_room_one
expect_text 1 1 "SCORE  0 "
[ "$(screen_row 3)" = "$wall" ] || fail "row 3 is not the top wall: '$(screen_row 3)'"
[ "$(screen_row 24)" = "$wall" ] || fail "row 24 is not the bottom wall: '$(screen_row 24)'"
# The worm moves at 24 rows as at 25.
read -r row0 _ <<<"$(head_cell)"
for i in $(seq 1 100); do
  read -r row1 _ <<<"$(head_cell)"
  [ -n "${row1:-}" ] && [ "$row1" != "${row0:-}" ] && break
  sleep 0.05
done
[ -n "${row0:-}" ] && [ -n "${row1:-}" ] && [ "$row1" -lt "$row0" ] ||
  fail "the worm did not move up at 80x24: from row '${row0:-}' to '${row1:-}'"

tmux_ resize-window -t glix -x 80 -y 25
wait_for_text 25 1 "$bar" 5 || fail "row 25 is not the colour bar at 80x25: '$(screen_row 25)'"
[ "$(screen_row 24)" = "$wall" ] || fail "row 24 is not the bottom wall at 80x25: '$(screen_row 24)'"

tmux_ resize-window -t glix -x 80 -y 23
await_pane "Terminal too small." || fail "no message in an 80x23 terminal"
pane_text | grep -q "GLIX needs 40x24," || fail "the message does not say the size needed"
# Back to the size the shell noted, so that its settings can be compared.
tmux_ resize-window -t glix -x 80 -y 24
expect_text 24 1 "$wall" 5

kill -TERM "$(glix_pid)"
expect_exit_status 143
expect_terminal_restored "after 24 rows"
finish
