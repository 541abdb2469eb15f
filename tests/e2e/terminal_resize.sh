# The real glix in a terminal too small for it: a clear message while the game stands
# still, one column a cell from 40x25, and the screen back whole when the terminal grows.
source "$(dirname "$0")/terminal_tmux.bash"

start_glix || { fail "glix did not start"; finish; }
expect_title

tmux_ resize-window -t glix -x 30 -y 20
sleep 0.5
pane_text | grep -q "Terminal too small." || fail "no message in a 30x20 terminal"
pane_text | grep -q "GLIX needs 40x24," || fail "the message does not say the size needed"
# The game stands still underneath: a key typed meanwhile does nothing.
tmux_ send-keys -t glix 2
sleep 0.3

tmux_ resize-window -t glix -x 40 -y 25
sleep 0.5
[[ "$(pane_row 22)" == "       Easy (1)    Difficult (2)"* ]] ||
  fail "a key typed while too small was taken: row 22 shows '$(pane_row 22)'"
tmux_ send-keys -t glix 1
sleep 0.3
[[ "$(pane_row 13)" == "         (J)oystick OR (K)eyboard"* ]] ||
  fail "at 40x25 the control prompt is not shown one column a cell: '$(pane_row 13)'"

tmux_ resize-window -t glix -x 100 -y 29
sleep 0.5
# Centred: 10 spare columns on each side and 2 rows above; column 10 of the screen is then
# pane column 10 + 2 * 9 + 1.
spread=$(printf '%s' "(J)oystick OR (K)eyboard" | sed 's/./& /g')
[[ "$(pane_row 15)" == "$(printf '%28s' '')$spread"* ]] ||
  fail "at 100x29 the prompt is not centred at two columns a cell: '$(pane_row 15)'"

tmux_ resize-window -t glix -x 80 -y 25
sleep 0.5
expect_text 13 10 "(J)oystick OR (K)eyboard"
kill -TERM "$(glix_pid)"
expect_exit_status 143
expect_terminal_restored "after resizes"
finish
