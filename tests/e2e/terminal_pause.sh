# The real glix stands still while nobody can see it: while the terminal is too small and
# while it is suspended (SIGTSTP or Ctrl+Z); and while paused by Esc, which the game never
# sees. The worm runs towards the wall; each stands as long as a game left running took, in
# this same run, to lose a life from the same moment (and a second more), and afterwards the
# game goes on from where it stood.
source "$(dirname "$0")/terminal_tmux.bash"

# Waits until the head has left its first cell, so that the worm is surely under way.
wait_until_moving() {
  local first row column i
  first=$(head_cell)
  for i in $(seq 1 100); do
    read -r row column <<<"$(head_cell)"
    [ -n "${row:-}" ] && [ "$row $column" != "$first" ] && return 0
    sleep 0.05
  done
  fail "the worm never moved"
}

# Rows the head moved between two "row column" cells.
rows_moved() {
  local a b
  read -r a _ <<<"$1"
  read -r b _ <<<"$2"
  echo $((a > b ? a - b : b - a))
}

# Milliseconds since some moment, for timing the game against itself.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The moment that each stand must outlast: from the worm under way to its first life lost,
# in a game that nothing stops.
start_glix || { fail "glix did not start"; finish; }
expect_title
start_room_one
wait_until_moving
started=$(now_ms)
expect_text 2 31 "LIVES  4" 20
life_ms=$(($(now_ms) - started + 1000))
kill -TERM "$(glix_pid)"
expect_exit_status 143
stop_tmux

# stands_still SCREEN: the pane shows SCREEN for as long as a running game takes to lose a
# life; says so at the first change.
stands_still() {
  local until=$(($(now_ms) + life_ms))
  while [ "$(now_ms)" -lt "$until" ]; do
    [ "$(pane_text)" = "$1" ] || return 1
    sleep 0.1
  done
}

# The pane once two captures a tenth of a second apart agree: what was on its way is shown.
settled_pane() {
  local last this i
  last=$(pane_text)
  for i in $(seq 1 50); do
    sleep 0.1
    this=$(pane_text)
    [ "$this" = "$last" ] && break
    last=$this
  done
  echo "$last"
}

start_glix || { fail "glix did not start"; finish; }
expect_title
start_room_one
wait_until_moving
before=$(head_cell)
tmux_ resize-window -t glix -x 60 -y 20
for i in $(seq 1 100); do pane_text | grep -q "Terminal too small." && break; sleep 0.05; done
pane_text | grep -q "Terminal too small." || fail "no message in a 60x20 terminal"
stands_still "$(settled_pane)" || fail "the small terminal's screen changed"
tmux_ resize-window -t glix -x 80 -y 25
expect_text 2 31 "LIVES  5" 2
after=$(head_cell)
[ -n "$after" ] || fail "no head after growing the terminal again"
[ "$(rows_moved "$before" "$after")" -le 3 ] ||
  fail "the worm went on while the terminal was too small: from $before to $after"
shows_at 2 31 "LIVES  5" || fail "a life was lost while the terminal was too small"
# It goes on: left alone, the worm reaches the wall and a life is lost.
expect_text 2 31 "LIVES  4" 20
kill -TERM "$(glix_pid)"
expect_exit_status 143
expect_terminal_restored "after a pause for a small terminal"
stop_tmux

# Esc pauses and Esc goes on (a lone Esc, told from a key's escape sequence by the silence
# after it). The terminal's title says so, and "paused" stands below the game
# where the terminal has a row to spare, never inside it; keys meanwhile are dropped.
start_glix || { fail "glix did not start"; finish; }
expect_title
start_room_one
wait_until_moving
# The head as last seen: paused between two halves of a step, the picture may lack it.
before=$(head_cell)
tmux_ send-keys -t glix Escape
for i in $(seq 1 40); do [ "$(pane_flag '#{pane_title}')" = "GLIX - paused" ] && break; sleep 0.05; done
[ "$(pane_flag '#{pane_title}')" = "GLIX - paused" ] || fail "Esc: the title is '$(pane_flag '#{pane_title}')'"
paused_screen=$(settled_pane)
grep -q paused <<<"$paused_screen" && fail "Esc: 'paused' written inside the 25 rows of the game"
tmux_ send-keys -t glix Right
stands_still "$paused_screen" || fail "Esc: the screen changed while paused"
shows_at 2 31 "LIVES  5" || fail "Esc: a life was lost while paused"
# Two rows more: the game moves down a row, and "paused" stands under its middle.
tmux_ resize-window -t glix -x 80 -y 27
expect_text 3 31 "LIVES  5" 2
for i in $(seq 1 40); do pane_row 27 | grep -q paused && break; sleep 0.05; done
[ "$(pane_row 27 | sed 's/ *$//')" = "$(printf '%43s' paused)" ] ||
  fail "Esc: row 27 shows '$(pane_row 27)', not 'paused' under the middle of the game"
tmux_ send-keys -t glix Escape
for i in $(seq 1 40); do [ "$(pane_flag '#{pane_title}')" != "GLIX - paused" ] && break; sleep 0.05; done
[ "$(pane_flag '#{pane_title}')" != "GLIX - paused" ] || fail "Esc again: the title still says paused"
for i in $(seq 1 40); do pane_row 27 | grep -q paused || break; sleep 0.05; done
pane_row 27 | grep -q paused && fail "Esc again: 'paused' still stands below the game"
for i in $(seq 1 100); do
  moved=$(head_cell)
  [ -n "$moved" ] && [ "$moved" != "$before" ] && break
  sleep 0.05
done
# The worm runs up its column: the right arrow typed while paused would have turned it.
[ "${moved#* }" = "${before#* }" ] ||
  fail "Esc: the key typed while paused steered: from $before to $moved"
# It goes on where it stood: left alone, the worm reaches the wall and a life is lost.
expect_text 3 31 "LIVES  4" 20
kill -TERM "$(glix_pid)"
expect_exit_status 143
stop_tmux

# Suspended for as long as a life takes, by SIGTSTP from outside and by the terminal's own
# Ctrl+Z, then fg: the same moment of play.
for how in signal ctrl-z; do
  start_glix as-job || { fail "glix did not start"; finish; }
  expect_title
  start_room_one
  wait_until_moving
  before=$(head_cell)
  if [ "$how" = signal ]; then kill -TSTP "$(glix_pid)"; else tmux_ send-keys -t glix C-z; fi
  for i in $(seq 1 100); do pane_text | grep -q "Stopped" && break; sleep 0.05; done
  pane_text | grep -q "Stopped" || fail "$how: the game was not suspended"
  stands_still "$(settled_pane)" || fail "$how: the screen changed while suspended"
  tmux_ send-keys -t glix "fg" Enter
  expect_text 2 31 "LIVES  5" 2
  after=$(head_cell)
  [ -n "$after" ] || fail "$how: no head after fg"
  [ "$(rows_moved "$before" "$after")" -le 3 ] ||
    fail "$how: the worm went on while suspended: from $before to $after"
  expect_text 2 31 "LIVES  4" 20
  kill -TERM "$(glix_pid)"
  for i in $(seq 1 100); do pane_text | grep -q "Terminated" && break; sleep 0.05; done
  stop_tmux
done
finish
