# The terminal's own keys reach the real glix as they would any program: Ctrl+C ends it as
# SIGINT does, Ctrl+\ as SIGQUIT, Ctrl+Z suspends it until fg, each with the terminal
# restored, and the player's own choice of those keys is kept. A letter's case says nothing
# about Shift: capital K and Q choose and quit as the small ones do.
source "$(dirname "$0")/terminal_tmux.bash"
GLIX_ARGS="--wait-count-us 20"

while IFS='|' read -r key signal; do
  start_glix || { fail "glix did not start"; finish; }
  expect_title
  tmux_ send-keys -t glix "$key"
  expect_exit_status $((128 + $(kill -l "$signal")))
  expect_terminal_restored "$key"
  stop_tmux
done <<'CASES'
C-c|INT
C-\|QUIT
CASES

# The player's own interrupt key: Ctrl+G ends the game, and Ctrl+C is then a keystroke like
# any other, which the title ignores.
PANE_SETUP="stty intr ^G"
start_glix || { fail "glix did not start"; finish; }
expect_title
# The 1 after it is read and answered only once Ctrl+C has been taken as the key it is.
tmux_ send-keys -t glix C-c 1
wait_for_text 13 10 "(J)oystick OR (K)eyboard" ||
  fail "Ctrl+C ended the game though the interrupt key is Ctrl+G"
tmux_ send-keys -t glix C-g
expect_exit_status $((128 + $(kill -l INT)))
expect_terminal_restored "Ctrl+G as the interrupt key"
grep -q "intr = ^G" "$WORK/stty.after" || fail "the interrupt key is not Ctrl+G afterwards"
stop_tmux

# A terminal whose signal keys are off keeps them off: Ctrl+C is then a keystroke.
PANE_SETUP="stty -isig"
start_glix || { fail "glix did not start"; finish; }
expect_title
tmux_ send-keys -t glix C-c C-z 1
wait_for_text 13 10 "(J)oystick OR (K)eyboard" ||
  fail "Ctrl+C or Ctrl+Z ended or stopped the game with the signal keys off"
kill -TERM "$(glix_pid)"
expect_exit_status 143
expect_terminal_restored "stty -isig"
stop_tmux
PANE_SETUP=

# Ctrl+Z stops the job with the terminal restored; fg brings the game back where it was,
# and a capital K then chooses the keyboard.
start_glix as-job || { fail "glix did not start"; finish; }
expect_title
tmux_ send-keys -t glix 1
expect_text 13 10 "(J)oystick OR (K)eyboard"
tmux_ send-keys -t glix C-z
expect_exit_status $((128 + $(kill -l TSTP)))
pane_text | grep -q "Stopped" || fail "Ctrl+Z: the shell does not show the game stopped"
expect_terminal_restored "Ctrl+Z"
tmux_ send-keys -t glix "fg" Enter
expect_text 13 10 "(J)oystick OR (K)eyboard"
[ "$(pane_flag '#{alternate_on}')" = 1 ] || fail "fg: the game is not back on the alternate screen"
tmux_ send-keys -t glix K
expect_text 12 16 "GET READY !"
expect_text 2 31 "LIVES  5" 10
# Ctrl+C in play ends it too; the job's shell then shows the terminal as it was.
rm -f "$WORK/stty.after"
tmux_ send-keys -t glix C-c
# The terminal comes back before the process has ended: under a sanitizer the exit itself
# takes a while, so wait for the process, not for the screen.
pid="$(glix_pid)"
for i in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "Ctrl+C in play did not end the game"
tmux_ send-keys -t glix "stty -a > '$WORK/stty.new' && mv '$WORK/stty.new' '$WORK/stty.after'" Enter
expect_terminal_restored "Ctrl+C in play after a stop"
finish
