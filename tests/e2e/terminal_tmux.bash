# Helpers for the end-to-end tests that play the real glix in a detached tmux session, as a
# player would: keys go in with send-keys, the screen comes back with capture-pane.
# Sourced by tests/e2e/terminal_*.sh with the build directory as $1.

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.bash" "$1"
RUNS=0
TMUX_CMD=(tmux -u -L "glix-e2e-$$-$RUNS" -f /dev/null)

# Ends the tmux server of the current run, and with it the pane and what runs there.
stop_tmux() { "${TMUX_CMD[@]}" kill-server 2>/dev/null; }
at_exit 'stop_tmux; sleep 0.1'

# What `finish` shows when a check failed.
on_failure() {
  echo "--- last screen:" >&2
  pane_text >&2
}

tmux_() { "${TMUX_CMD[@]}" "$@"; }

# Starts a shell in an 80x25 pane (PANE_ROWS rows, when set) of a tmux server of its own. A small script there saves
# the terminal settings, runs glix in the foreground, and notes its exit status and the
# settings afterwards; being a plain sh that traps them, it goes on even when Ctrl+C or
# Ctrl+\ in the pane reach it together with glix. With "as-job", the interactive shell runs
# those lines itself, so that glix is a job that the shell can stop and bring back with fg.
# GLIX_ARGS, when set, adds options to glix's command line; PANE_SETUP, commands that the
# shell runs before it notes the terminal settings (an stty change, say); PANE_LOG, a file
# that gets every byte written to the pane from before glix starts.
start_glix() {
  local how=${1:-}
  RUNS=$((RUNS + 1))
  TMUX_CMD=(tmux -u -L "glix-e2e-$$-$RUNS" -f /dev/null)
  rm -f "$WORK/pid" "$WORK/stty.before" "$WORK/stty.after"
  cat >"$WORK/run.sh" <<SCRIPT
trap : INT QUIT
${PANE_SETUP:-}
stty -a > '$WORK/stty.before'
COLORTERM=truecolor sh -c 'echo \$\$ > "$WORK/pid"; exec "$GLIX" --terminal ${GLIX_ARGS:-}'
echo "GLIX-EXIT=\$?"
stty -a > '$WORK/stty.new' && mv '$WORK/stty.new' '$WORK/stty.after'
SCRIPT
  tmux_ new-session -d -x 80 -y "${PANE_ROWS:-25}" -s glix "env -i PATH=\"$PATH\" HOME=\"$WORK\" TERM=screen LC_ALL=C.UTF-8 bash --norc --noprofile" || return 1
  tmux_ set-option -g window-size manual >/dev/null
  if [ -n "${PANE_LOG:-}" ]; then tmux_ pipe-pane -O -t glix "cat >'$PANE_LOG'" || return 1; fi
  await_pane '[^ ]' || return 1  # the shell's prompt
  if [ "$how" = as-job ]; then
    tmux_ send-keys -t glix "ulimit -c 0; PS1='$ '; clear; source '$WORK/run.sh'" Enter
  else
    tmux_ send-keys -t glix "ulimit -c 0; PS1='$ '; clear; sh '$WORK/run.sh'" Enter
  fi
  wait_for_file "$WORK/pid"
}

glix_pid() { cat "$WORK/pid"; }

wait_for_file() {
  local i
  for i in $(seq 1 100); do
    [ -s "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

pane_text() { tmux_ capture-pane -p -t glix; }

# Row `row` (1-based) of the pane, padded to the pane's width.
pane_row() {
  local line
  line=$(pane_text | sed -n "${1}p")
  printf '%-80s' "$line"
}

# The 40 cells of text screen row `row` (1-based) as the pane shows them at two columns a
# cell: every other pane column.
screen_row() {
  local line cells="" i
  line=$(pane_row "$1")
  for ((i = 0; i < 80; i += 2)); do cells+="${line:i:1}"; done
  printf '%s' "$cells"
}

# The text of `length` cells from row `row`, column `column` of the text screen (1-based).
screen_text() {
  local cells
  cells=$(screen_row "$1")
  printf '%s' "${cells:$(($2 - 1)):$3}"
}

# Whether `text` stands at row, column of the text screen.
shows_at() {
  [ "$(screen_text "$1" "$2" "${#3}")" = "$3" ]
}

# Waits up to `seconds` for `text` at row, column.
wait_for_text() {
  local row=$1 column=$2 text=$3 seconds=${4:-10} i
  for ((i = 0; i < seconds * 20; i++)); do
    shows_at "$row" "$column" "$text" && return 0
    sleep 0.05
  done
  return 1
}

# await_pane PATTERN [SECONDS]: until the pane shows a match of the extended regular
# expression PATTERN anywhere, for up to SECONDS (5).
await_pane() {
  local i
  for ((i = 0; i < ${2:-5} * 20; i++)); do
    pane_text | grep -qE -- "$1" && return 0
    sleep 0.05
  done
  return 1
}

# await_pane_row ROW PREFIX: until the pane's row ROW starts with PREFIX, for up to 5 seconds.
await_pane_row() {
  local i
  for ((i = 0; i < 100; i++)); do
    [[ "$(pane_row "$1")" == "$2"* ]] && return 0
    sleep 0.05
  done
  return 1
}

# Until the program in the pane has read every byte typed so far (the pane's terminal holds
# none unread), for up to 5 seconds: the sign that a key has reached the game.
await_input_read() {
  python3 - "$(pane_flag '#{pane_tty}')" <<'PY' || return 1
import array, fcntl, os, sys, termios, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
unread = array.array("i", [0])
for _ in range(100):
    fcntl.ioctl(fd, termios.FIONREAD, unread)
    if unread[0] == 0:
        sys.exit(0)
    time.sleep(0.05)
sys.exit(1)
PY
}

expect_text() {
  local row=$1 column=$2 text=$3 seconds=${4:-10}
  wait_for_text "$row" "$column" "$text" "$seconds" ||
    fail "expected '$text' at row $row, column $column; row $row shows '$(screen_row "$row")'"
}

# The cell of the worm's head as "row column" (1-based), or nothing when it is not on the
# screen. While a tick waits for room in the tone queue the old head is already body and the
# new one not yet drawn, so a capture can miss it: a few captures are tried.
head_cell() {
  local attempt row line before
  for attempt in 1 2 3 4 5 6 7 8; do
    row=0
    while IFS= read -r line; do
      row=$((row + 1))
      if [[ $line == *☺* ]]; then
        before=${line%%☺*}
        echo "$row $((${#before} / 2 + 1))"
        return 0
      fi
    done < <(pane_text)
    sleep 0.01
  done
}

# A tmux format of the pane, such as #{alternate_on}.
pane_flag() { tmux_ display-message -p -t glix "$1"; }

# Checks that the pane has the terminal back as it was before glix started. The settings
# afterwards are written whole to a file of their own and then renamed, so that a file that
# is there is complete.
expect_terminal_restored() {
  local label=$1
  wait_for_file "$WORK/stty.after" || { fail "$label: the shell never got the terminal back"; return; }
  diff "$WORK/stty.before" "$WORK/stty.after" >/dev/null ||
    fail "$label: stty -a differs after glix: $(diff "$WORK/stty.before" "$WORK/stty.after" | tr '\n' ' ')"
  [ "$(pane_flag '#{alternate_on}')" = 0 ] || fail "$label: still on the alternate screen"
  [ "$(pane_flag '#{cursor_flag}')" = 1 ] || fail "$label: the cursor is still hidden"
  [ "$(pane_flag '#{keypad_flag}')" = 0 ] || fail "$label: the keypad is still in application mode"
  [ "$(pane_flag '#{keypad_cursor_flag}')" = 0 ] || fail "$label: the cursor keys are still in application mode"
  [ "$(pane_flag '#{wrap_flag}')" = 1 ] || fail "$label: line wrap is still off"
}

expect_exit_status() {
  local status=$1 i
  for i in $(seq 1 100); do
    pane_text | grep -q "^GLIX-EXIT=" && break
    sleep 0.05
  done
  pane_text | grep -q "^GLIX-EXIT=$status\$" ||
    fail "expected exit status $status; the pane shows: $(pane_text | grep GLIX-EXIT)"
}

# Waits for the title screen to be complete, up to the skill prompt.
expect_title() {
  expect_text 8 16 "Welcome to"
  expect_text 12 14 "GLIX OF TOVAL"
  expect_text 20 11 "Choose skill level:" 20
  expect_text 22 8 "Easy (1)    Difficult (2)"
}

# From the skill prompt to room 1, steered by the keyboard.
start_room_one() {
  tmux_ send-keys -t glix 1
  expect_text 13 10 "(J)oystick OR (K)eyboard"
  tmux_ send-keys -t glix k
  expect_text 12 16 "GET READY !"
  expect_text 2 31 "LIVES  5" 10
}
