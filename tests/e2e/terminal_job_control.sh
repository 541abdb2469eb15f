# Job control of the real glix under an interactive bash: stopped by each of the stop signals
# that come from outside, it gives the terminal back and comes back whole on fg; a resize
# while it is stopped is seen on fg; and started from a wrapper script that does not exec it,
# it is not left stopped after fg when the wrapper stopped first and the shell took the
# terminal back before the game had left it.
source "$(dirname "$0")/terminal_tmux.bash"

# Starts an interactive bash in an 80x25 pane that runs `command` (a line for that shell) as
# a job, then notes the terminal settings and the job's status as soon as it stops or ends.
# The game writes its pid to $WORK/pid.
start_job() {
  local command=$1
  RUNS=$((RUNS + 1))
  TMUX_CMD=(tmux -u -L "glix-e2e-$$-$RUNS" -f /dev/null)
  rm -f "$WORK/pid" "$WORK/wrapper" "$WORK/stty.before" "$WORK/stty.after"
  cat >"$WORK/run.sh" <<SCRIPT
stty -a > '$WORK/stty.before'
$command
echo "GLIX-EXIT=\$?"
stty -a > '$WORK/stty.new' && mv '$WORK/stty.new' '$WORK/stty.after'
SCRIPT
  tmux_ new-session -d -x 80 -y 25 -s glix "env -i PATH=\"$PATH\" HOME=\"$WORK\" TERM=screen LC_ALL=C.UTF-8 bash --norc --noprofile -i" || return 1
  tmux_ set-option -g window-size manual >/dev/null
  await_pane '[^ ]' || return 1  # the shell's prompt
  tmux_ send-keys -t glix "ulimit -c 0; PS1='$ '; clear; source '$WORK/run.sh'" Enter
  wait_for_file "$WORK/pid"
}

# The game run by exec, so that it is the job itself.
GAME="COLORTERM=truecolor sh -c 'echo \$\$ > \"$WORK/pid\"; exec \"$GLIX\" --terminal --wait-count-us 20'"
# The game run by a wrapper that waits for it, as a launcher script that forgot exec does.
cat >"$WORK/wrapper.sh" <<SCRIPT
echo \$\$ > '$WORK/wrapper'
$GAME
echo wrapper done
SCRIPT
WRAPPED="sh '$WORK/wrapper.sh'"

# The process state letter of `pid` (R, S, T...).
state_of() { ps -o state= -p "$1" 2>/dev/null | tr -d ' '; }

# Waits until `pid` is stopped (T).
wait_stopped() {
  local i
  for i in $(seq 1 60); do
    [ "$(state_of "$1")" = T ] && return 0
    sleep 0.05
  done
  return 1
}

# Waits for the shell to show that the job stopped, then checks the terminal it got back.
expect_stopped_and_restored() {
  local label=$1 i
  for i in $(seq 1 100); do pane_text | grep -q "Stopped" && break; sleep 0.05; done
  pane_text | grep -q "Stopped" || fail "$label: the shell does not show the game stopped"
  wait_stopped "$(glix_pid)" || fail "$label: the game is not stopped but $(state_of "$(glix_pid)")"
  tmux_ send-keys -t glix "stty -a > '$WORK/stty.new' && mv '$WORK/stty.new' '$WORK/stty.after'" Enter
  expect_terminal_restored "$label"
}

# fg brings the title back whole, on the alternate screen with the keypad in application mode,
# and the game running: it answers the skill chosen with the next question.
expect_back_after_fg() {
  local label=$1
  tmux_ send-keys -t glix "fg" Enter
  expect_text 12 14 "GLIX OF TOVAL"
  expect_text 22 8 "Easy (1)    Difficult (2)"
  [ "$(pane_flag '#{alternate_on}')" = 1 ] || fail "$label, fg: the game is not back on the alternate screen"
  [ "$(pane_flag '#{keypad_flag}')" = 1 ] || fail "$label, fg: the keypad is not back in application mode"
  tmux_ send-keys -t glix 1
  wait_for_text 13 10 "(J)oystick OR (K)eyboard" 5 ||
    fail "$label, fg: the game does not answer; it is $(state_of "$(glix_pid)")"
}

# Ends the game by SIGTERM after it has been stopped once (the shell went on with the script at
# that stop), and checks the terminal it gets back.
end_after_fg() {
  local label=$1 i
  rm -f "$WORK/stty.after"
  kill -TERM "$(glix_pid)"
  for i in $(seq 1 100); do pane_text | grep -q "Terminated" && break; sleep 0.05; done
  tmux_ send-keys -t glix "stty -a > '$WORK/stty.new' && mv '$WORK/stty.new' '$WORK/stty.after'" Enter
  expect_terminal_restored "$label"
}

# Each stop signal sent from outside, to the game run as the job itself.
for signal in TSTP TTIN TTOU; do
  start_job "$GAME" || { fail "glix did not start"; finish; }
  expect_title
  kill -s "$signal" "$(glix_pid)"
  expect_stopped_and_restored "SIG$signal"
  expect_back_after_fg "SIG$signal"
  # Still playable, and the terminal restored once more when it ends.
  tmux_ send-keys -t glix k
  expect_text 12 16 "GET READY !"
  expect_text 2 31 "LIVES  5" 10
  end_after_fg "SIGTERM after SIG$signal"
  stop_tmux
done

# The wrapper stops first (as Ctrl+Z stops it at once) and the shell takes the terminal back;
# only then does the game answer its own stop. fg must find it running, not stopped again.
start_job "$WRAPPED" || { fail "glix did not start"; finish; }
expect_title
kill -STOP "$(cat "$WORK/wrapper")"
for i in $(seq 1 100); do pane_text | grep -q "Stopped" && break; sleep 0.05; done
kill -TSTP "$(glix_pid)"
wait_stopped "$(glix_pid)" || fail "wrapper: the game did not stop on SIGTSTP"
tmux_ send-keys -t glix "stty -a > '$WORK/stty.new' && mv '$WORK/stty.new' '$WORK/stty.after'" Enter
expect_terminal_restored "wrapper stopped first"
expect_back_after_fg "wrapper stopped first"
kill -TERM "$(glix_pid)"
for i in $(seq 1 100); do pane_text | grep -q "wrapper done" && break; sleep 0.05; done
pane_text | grep -q "wrapper done" || fail "wrapper: the wrapper did not end after the game"
stop_tmux

# Resized while stopped, the game lays the screen out for the size it finds on fg: one column
# a cell at 60x25 (the title centred 10 columns in), the too-small message at 30x10.
start_job "$GAME" || { fail "glix did not start"; finish; }
expect_title
kill -TSTP "$(glix_pid)"
wait_stopped "$(glix_pid)" || fail "resize: the game did not stop"
tmux_ resize-window -t glix -x 60 -y 25
tmux_ send-keys -t glix "fg" Enter
await_pane_row 12 "$(printf '%23s' '')GLIX OF TOVAL" ||
  fail "at 60x25 after fg the title is not laid out one column a cell: '$(pane_row 12)'"
kill -TSTP "$(glix_pid)"
wait_stopped "$(glix_pid)" || fail "resize: the game did not stop again"
tmux_ resize-window -t glix -x 30 -y 10
tmux_ send-keys -t glix "fg" Enter
await_pane "Terminal too small." || fail "at 30x10 after fg there is no too-small message"
# Standing still: a key does nothing, and back at full size the skill prompt still waits.
tmux_ send-keys -t glix 1
await_input_read || fail "at 30x10 the key typed is left to be read later"
tmux_ resize-window -t glix -x 80 -y 25
expect_text 22 8 "Easy (1)    Difficult (2)"
end_after_fg "after resizes while stopped"
finish
