# Plays a whole game of the real glix in an 80x25 tmux pane: the title at its cells, the
# choices, room 1 with its status rows, the worm steered by the arrow keys and the keypad,
# a game lost to the game-over screen, Shift+Q to quit, and the terminal restored afterwards.
source "$(dirname "$0")/terminal_tmux.bash"

start_glix || { fail "glix did not start"; finish; }

expect_title
[ "$(pane_flag '#{alternate_on}')" = 1 ] || fail "the game is not on the alternate screen"
[ "$(pane_flag '#{cursor_flag}')" = 0 ] || fail "the cursor is shown during the game"
[ "$(pane_flag '#{keypad_flag}')" = 1 ] || fail "the keypad is not in application mode"
# Colour 9 in 24-bit colour, since the pane says COLORTERM=truecolor.
tmux_ capture-pane -p -e -t glix | sed -n 8p | grep -q $'\e\\[38;2;85;85;255m[^\e]*W' ||
  fail "'Welcome to' is not drawn in light blue"
start_room_one
expect_text 1 1 "SCORE  0 "
expect_text 1 31 "ROOM   1 "
expect_text 2 1 "MUSHROOMS  5 "
[ "$(screen_row 3)" = "$(printf '▓%.0s' $(seq 40))" ] || fail "row 3 is not the top wall: '$(screen_row 3)'"
[ "$(screen_row 25)" = "$(printf '█%.0s' $(seq 40))" ] || fail "row 25 is not the colour bar: '$(screen_row 25)'"

# The worm starts at row 19, column 20 heading up; each key below turns it, and the head
# must then move that way until it reaches the given row or column. The legs end at cells,
# not at times: a mushroom eaten on the way holds the worm while its tune plays, and a leg
# timed by the clock would come out short and lead the worm into its own body. The targets
# are fixed cells, so a leg that overshoots by a cell or two does not shift the next one;
# the legs wind outward and come back right of the starting column, so the worm never
# crosses its body and stays clear of the walls.
read -r row0 column0 <<<"$(head_cell)"
[ "${column0:-0}" = 20 ] || fail "the head is not in column 20 at the start: '$row0 $column0'"
steer() {
  local key=$1 expectation=$2 target=$3 row column new_row new_column i
  read -r row column <<<"$(head_cell)"
  if [ -z "${row:-}" ]; then
    fail "no head on the screen before $key"
    return
  fi
  tmux_ send-keys -t glix "$key"
  for ((i = 0; i < 150; i++)); do
    sleep 0.02
    # A worm that crashed starts afresh heading up, which could pass for a turn.
    if pane_text | grep -q "O O P S"; then
      fail "the worm crashed while steered with $key"
      return
    fi
    read -r new_row new_column <<<"$(head_cell)"
    [ -n "${new_row:-}" ] || continue
    case $expectation in
      left) [ "$new_column" -le "$target" ] ;;
      right) [ "$new_column" -ge "$target" ] ;;
      up) [ "$new_row" -le "$target" ] ;;
      down) [ "$new_row" -ge "$target" ] ;;
    esac && return
  done
  fail "$key did not steer $expectation to $target: from $row,$column to ${new_row:-?},${new_column:-?}"
}
steer Left left 17
steer KP8 up 13
steer KP6 right 25
steer KP2 down 20
steer KP4 left 23
steer Up up 18

# Left alone, the worm crashes five times: the game is lost.
expect_text 9 12 "YOUR SCORE " 90
expect_text 5 18 "GLIX"
expect_text 13 12 "HIGH SCORE "
expect_text 17 9 "YOUR NEW RANK IS ZERO."
expect_text 22 1 "Press the <space bar> to play again,"
expect_text 23 1 "or <Q> to quit"

# A capital from the terminal (Shift or the terminal's own Caps Lock) is the plain Q key,
# which the game's Caps Lock turns into "Q": it ends the program.
tmux_ send-keys -t glix Q
expect_exit_status 0
expect_terminal_restored "after Q"
tmux_ send-keys -t glix "stty -a" Enter
await_pane "icanon" || fail "stty -a did not run in the pane"
pane_text | grep -q -- "-icanon\|-echo " && fail "stty -a in the pane shows raw mode"
finish
