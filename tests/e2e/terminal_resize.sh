# The real glix in a terminal too small for it: a clear message while the game stands
# still, one column a cell from 40x25, and the screen back whole when the terminal grows.
source "$(dirname "$0")/terminal_tmux.bash"

GLIX_ARGS="--record $WORK/resize.rec" start_glix || { fail "glix did not start"; finish; }
expect_title

tmux_ resize-window -t glix -x 30 -y 20
await_pane "Terminal too small." || fail "no message in a 30x20 terminal"
pane_text | grep -q "GLIX needs 40x24," || fail "the message does not say the size needed"
# The game stands still underneath: a key typed meanwhile does nothing, which the recording
# shows at the end (the game reads 1, never 2).
tmux_ send-keys -t glix 2

tmux_ resize-window -t glix -x 40 -y 25
await_pane_row 22 "       Easy (1)    Difficult (2)" ||
  fail "a key typed while too small was taken: row 22 shows '$(pane_row 22)'"
tmux_ send-keys -t glix 1
await_pane_row 13 "         (J)oystick OR (K)eyboard" ||
  fail "at 40x25 the control prompt is not shown one column a cell: '$(pane_row 13)'"

tmux_ resize-window -t glix -x 100 -y 29
# Centred: 10 spare columns on each side and 2 rows above; column 10 of the screen is then
# pane column 10 + 2 * 9 + 1.
spread=$(printf '%s' "(J)oystick OR (K)eyboard" | sed 's/./& /g')
await_pane_row 15 "$(printf '%28s' '')$spread" ||
  fail "at 100x29 the prompt is not centred at two columns a cell: '$(pane_row 15)'"

tmux_ resize-window -t glix -x 80 -y 25
expect_text 13 10 "(J)oystick OR (K)eyboard"
kill -TERM "$(glix_pid)"
expect_exit_status 143
grep -q '^key 49 ' "$WORK/resize.rec" || fail "the 1 typed at 40x25 was not read"
grep -q '^key 50 ' "$WORK/resize.rec" && fail "the 2 typed while too small was read"
expect_terminal_restored "after resizes"
finish
