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
stop_tmux

# The other signals that end the program, and the crashes, each at the title screen. The
# exit status is the shell's 128 + signal number: the program ends by the signal itself.
for signal in HUP INT QUIT SEGV ABRT BUS FPE; do
  start_glix || { fail "glix did not start"; finish; }
  expect_title
  number=$(kill -l "$signal")
  kill -"$signal" "$(glix_pid)"
  expect_exit_status $((128 + number))
  expect_terminal_restored "SIG$signal"
  stop_tmux
done

# SIGTSTP suspends with the terminal restored; fg brings the title back, drawn whole. Here
# the shell runs glix as a job, and notes the terminal settings as soon as the job stops.
start_glix as-job || { fail "glix did not start"; finish; }
expect_title
kill -TSTP "$(glix_pid)"
expect_exit_status $((128 + $(kill -l TSTP)))
pane_text | grep -q "Stopped" || fail "SIGTSTP: the shell does not show the game stopped"
expect_terminal_restored "SIGTSTP"
tmux_ send-keys -t glix "fg" Enter
expect_text 12 14 "GLIX OF TOVAL"
expect_text 22 8 "Easy (1)    Difficult (2)"
[ "$(pane_flag '#{alternate_on}')" = 1 ] || fail "fg: the game is not back on the alternate screen"
[ "$(pane_flag '#{keypad_flag}')" = 1 ] || fail "fg: the keypad is not back in application mode"
# Still playable after the stop, and restored once more when it ends.
start_room_one
rm -f "$WORK/stty.after"
kill -TERM "$(glix_pid)"
for i in $(seq 1 100); do pane_text | grep -q "Terminated" && break; sleep 0.05; done
tmux_ send-keys -t glix "stty -a > '$WORK/stty.after'" Enter
expect_terminal_restored "SIGTERM after a stop"
finish
