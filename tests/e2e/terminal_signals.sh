# Ends or stops the real glix by signals sent from outside, and checks that the terminal is
# restored every time: SIGTERM mid-game, every other signal that ends a process by default
# at the title, and SIGTSTP with fg bringing the game back fully redrawn. A short unit of
# delay lets the title's crawls pass quickly.
source "$(dirname "$0")/terminal_tmux.bash"
GLIX_ARGS="--wait-count-us 20"

# SIGTERM while the worm runs in room 1.
start_glix || { fail "glix did not start"; finish; }
expect_title
start_room_one
kill -TERM "$(glix_pid)"
expect_exit_status 143
expect_terminal_restored "SIGTERM mid-game"
stop_tmux

# Every other signal whose default action ends the process: those sent to end it, which the
# game unwinds from, and those of a fault, answered in their handler. Each ends the program
# by itself, so the shell's status is 128 + the signal's number.
signals="HUP INT QUIT PIPE ALRM USR1 USR2 VTALRM PROF XCPU XFSZ IO PWR STKFLT
  SEGV ABRT BUS FPE ILL SYS TRAP"
for offset in $(seq 0 $(($(kill -l RTMAX) - $(kill -l RTMIN)))); do
  signals+=" RTMIN+$offset"
done
for signal in $signals; do
  number=$(kill -l "${signal#SIG}") || { fail "no signal $signal here"; continue; }
  start_glix || { fail "glix did not start"; finish; }
  expect_title
  kill -s "$signal" "$(glix_pid)"
  expect_exit_status $((128 + number))
  expect_terminal_restored "SIG$signal"
  stop_tmux
done

# A signal that whoever started the game ignores (as nohup does SIGHUP) stays ignored.
PANE_SETUP="trap '' HUP USR1"
start_glix || { fail "glix did not start"; finish; }
expect_title
kill -HUP "$(glix_pid)"
kill -USR1 "$(glix_pid)"
# A signal not ignored would be taken before the game reads its next key.
tmux_ send-keys -t glix 1
wait_for_text 13 10 "(J)oystick OR (K)eyboard" || fail "an ignored SIGHUP or SIGUSR1 ended the game"
kill -TERM "$(glix_pid)"
expect_exit_status 143
expect_terminal_restored "SIGTERM after ignored signals"
stop_tmux
PANE_SETUP=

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
tmux_ send-keys -t glix "stty -a > '$WORK/stty.new' && mv '$WORK/stty.new' '$WORK/stty.after'" Enter
expect_terminal_restored "SIGTERM after a stop"
finish
