# Ends or stops the real glix by signals sent from outside, and checks that the terminal is
# restored every time: SIGTERM mid-game, the other ending signals and a crash at the title,
# and SIGTSTP with fg bringing the game back fully redrawn.
source "$(dirname "$0")/terminal_tmux.bash"

# SIGTERM while the worm runs in room 1.
start_glix || { fail "glix did not start"; finish; }
expect_title
start_room_one
kill -TERM "$(glix_pid)"
expect_exit_status 143
expect_terminal_restored "SIGTERM mid-game"
tmux_ kill-server

# The other signals that end the program, and the crashes, each at the title screen. The
# exit status is the shell's 128 + signal number: the program ends by the signal itself.
for signal in HUP INT QUIT SEGV ABRT BUS FPE; do
  start_glix || { fail "glix did not start"; finish; }
  expect_title
  number=$(kill -l "$signal")
  kill -"$signal" "$(glix_pid)"
  expect_exit_status $((128 + number))
  expect_terminal_restored "SIG$signal"
  tmux_ kill-server
done

# SIGTSTP suspends with the terminal restored; fg brings the title back, drawn whole.
start_glix || { fail "glix did not start"; finish; }
expect_title
kill -TSTP "$(glix_pid)"
sleep 0.5
[ "$(pane_flag '#{alternate_on}')" = 0 ] || fail "SIGTSTP: still on the alternate screen while stopped"
[ "$(pane_flag '#{cursor_flag}')" = 1 ] || fail "SIGTSTP: the cursor is hidden while stopped"
pane_text | grep -q "Stopped" || fail "SIGTSTP: the shell does not show the game stopped"
tmux_ send-keys -t glix "fg" Enter
expect_text 12 14 "GLIX OF TOVAL"
expect_text 22 8 "Easy (1)    Difficult (2)"
[ "$(pane_flag '#{alternate_on}')" = 1 ] || fail "fg: the game is not back on the alternate screen"
[ "$(pane_flag '#{keypad_flag}')" = 1 ] || fail "fg: the keypad is not back in application mode"
# Still playable after the stop.
start_room_one
kill -TERM "$(glix_pid)"
expect_exit_status 143
expect_terminal_restored "SIGTERM after a stop"
finish
