# Records a real game in an 80x25 tmux pane (keys typed at real times: a wait at the title,
# the worm steered onto the mushroom, every life lost), ends it with Ctrl+C at the end
# screen, then replays the recording: in glix-sim, which must end on the same screen and
# score and print the same every time, and in the terminal, which must show the same end
# screen and then stop, saying that the recording was cut short.
source "$(dirname "$0")/terminal_tmux.bash"
# KEEP_RECORDING=FILE keeps the game recorded here, to look at or replay afterwards.
RECORDING="${KEEP_RECORDING:-$WORK/game.rec}"

# A slower unit of delay gives the test time to turn the worm onto an exact cell.
GLIX_ARGS="--mute --wait-count-us 3000 --record '$RECORDING'" start_glix ||
  { fail "glix did not start"; finish; }
expect_title
sleep 1.3  # the time taken to choose decides where the mushrooms grow
start_room_one

# The 25 rows of the text screen as the pane shows them now, from one capture.
screen_now() {
  local line cells i
  while IFS= read -r line; do
    line=$(printf '%-80s' "$line")
    cells=""
    for ((i = 0; i < 80; i += 2)); do cells+="${line:i:1}"; done
    printf '%s\n' "$cells"
  done < <(pane_text | head -n 25)
}

# The cell of the mushroom as "row column" (1-based), or nothing.
mushroom_cell() {
  local row=0 line before
  while IFS= read -r line; do
    row=$((row + 1))
    if [ "$row" -ge 4 ] && [[ $line == *♠* ]]; then
      before=${line%%♠*}
      echo "$row $((${#before} / 2 + 1))"
      return 0
    fi
  done < <(pane_text)
}

# Types `key` as soon as the head stands on `row`/`column` (either may be "-": any); fails
# when the worm crashes first. A tick reads its key before it waits and moves, so a key
# typed as the head reaches a cell turns the worm one cell further on: the turn is asked
# for one cell before the corner.
turn_at() {
  local key=$1 want_row=$2 want_column=$3 row column i
  for ((i = 0; i < 1000; i++)); do
    read -r row column <<<"$(head_cell)"
    if [ -n "${row:-}" ] && { [ "$want_row" = - ] || [ "$row" = "$want_row" ]; } &&
      { [ "$want_column" = - ] || [ "$column" = "$want_column" ]; }; then
      tmux_ send-keys -t glix "$key"
      return 0
    fi
    pane_text | grep -q "O O P S" && return 1
    sleep 0.005
  done
  return 1
}

# Steers the worm, which heads up from where the room starts it, onto the mushroom: along a
# row to the mushroom's column, then along that column; a mushroom straight below is
# reached round a column to the side. Succeeds when the score rises.
eat_mushroom() {
  local food_row food_column head_row head_column now_row corner vertical i
  read -r food_row food_column <<<"$(mushroom_cell)"
  read -r head_row head_column <<<"$(head_cell)"
  [ -n "${food_row:-}" ] && [ -n "${head_row:-}" ] || return 1
  echo "mushroom at $food_row,$food_column; head at $head_row,$head_column"
  if [ "$food_column" = "$head_column" ] && [ "$food_row" -lt "$head_row" ]; then
    :
  elif [ "$food_column" = "$head_column" ]; then
    tmux_ send-keys -t glix Right
    turn_at Down - "$food_column" || return 1
    turn_at Left $((food_row - 1)) - || return 1
  else
    if [ "$food_column" -lt "$head_column" ]; then
      tmux_ send-keys -t glix Left
      corner=$((food_column + 1))
    else
      tmux_ send-keys -t glix Right
      corner=$((food_column - 1))
    fi
    read -r now_row _ <<<"$(head_cell)"
    if [ "$food_row" -lt "${now_row:-$head_row}" ]; then vertical=Up; else vertical=Down; fi
    turn_at "$vertical" - "$corner" || return 1
  fi
  for ((i = 0; i < 200; i++)); do
    shows_at 1 1 "SCORE  0 " || return 0
    pane_text | grep -q "O O P S" && return 1
    sleep 0.05
  done
  return 1
}

# Waits until the room has started again after a crash, the worm near its starting cell.
await_restart() {
  local row column i
  for ((i = 0; i < 400; i++)); do
    if ! pane_text | grep -q "O O P S"; then
      read -r row column <<<"$(head_cell)"
      [ "${column:-0}" = 20 ] && [ "${row:-0}" -ge 16 ] && return 0
    fi
    sleep 0.02
  done
  return 1
}

# A turn missed on a busy machine costs a life; the next life tries again.
eaten=0
for attempt in 1 2 3; do
  if eat_mushroom; then
    eaten=1
    break
  fi
  await_restart || break
done
[ "$eaten" = 1 ] || fail "the worm did not eat the mushroom in three lives"

# Left alone, the worm runs into the walls until every life is lost.
expect_text 22 1 "Press the <space bar> to play again," 150
expect_text 23 1 "or <Q> to quit"
screen_now >"$WORK/tmux.screen"
tmux_score=$(sed -n 9p "$WORK/tmux.screen" | sed 's/.*YOUR SCORE *\([0-9]*\).*/\1/')
sleep 1.5  # the player waits at the end screen, and the replay waits as long
tmux_ send-keys -t glix C-c
expect_exit_status 130
expect_terminal_restored "after Ctrl+C"

[ "$(head -n 1 "$RECORDING")" = "glix-recording 1" ] || fail "the recording does not start with its format"
tail -n 1 "$RECORDING" | grep -q '^end signal 2 +[0-9]*$' ||
  fail "the recording does not end with Ctrl+C: '$(tail -n 1 "$RECORDING")'"
echo "recording: $(wc -c <"$RECORDING") bytes, $(wc -l <"$RECORDING") lines"

# The same end in the simulator, whose screen prints the same glyphs as the pane shows.
replay_script="replay $RECORDING
until or <Q> to quit
run 600000
screen
attrs
state
tones"
first=$("$SIM" <<<"$replay_script") || fail "glix-sim exited with status $?"
second=$("$SIM" <<<"$replay_script")
[ "$first" = "$second" ] || fail "two replays of one recording print different things"
printf '%s\n' "$first" | grep -qx "replay: the recording was cut short here: signal 2 (SIGINT)" ||
  fail "glix-sim did not say where the recording ends: $(printf '%s\n' "$first" | head -n 3)"
printf '%s\n' "$first" | sed -n 2,26p | sed 's/\x00/ /g' >"$WORK/sim.screen"
diff <(sed 's/ *$//' "$WORK/tmux.screen") <(sed 's/ *$//' "$WORK/sim.screen") >"$WORK/screen.diff" ||
  fail "the replayed end screen differs from the one played: $(cat "$WORK/screen.diff")"
sim_score=$(printf '%s\n' "$first" | grep -m1 '^score ' | cut -d' ' -f2)
[ -n "$tmux_score" ] && [ "$sim_score" = "$tmux_score" ] ||
  fail "the replay scores '$sim_score', the game showed '$tmux_score'"
[ "${tmux_score:-0}" -gt 0 ] || fail "the recorded game ate no mushroom"

# The terminal replays it at its pace; keys typed meanwhile do nothing in the game.
stop_tmux
GLIX_ARGS="--mute --replay '$RECORDING'" start_glix || { fail "the replay did not start"; finish; }
expect_text 20 11 "Choose skill level:" 20
tmux_ send-keys -t glix 2 j Left Left
expect_text 23 1 "or <Q> to quit" 150
screen_now >"$WORK/replay.screen"
tmux_ send-keys -t glix Space
diff "$WORK/tmux.screen" "$WORK/replay.screen" >"$WORK/replay.diff" ||
  fail "the terminal replay ends on another screen: $(cat "$WORK/replay.diff")"
expect_exit_status 0
pane_text | grep -q "glix: the recording was cut short here: signal 2 (SIGINT)" ||
  fail "the terminal replay did not say that the recording was cut short"
expect_terminal_restored "after the replay"

# A recording that cannot be made, or cannot be replayed, stops the program before it draws
# anything.
stop_tmux
printf 'glix-recording 1\nwait-count-us 1000\nempty 3 +0\nstick 1 2 3\n' >"$WORK/bad.rec"
mkfifo "$WORK/fifo"
for case in "--record $WORK/none/x.rec|glix: cannot create the recording $WORK/none/x.rec: No such file or directory" \
  "--replay $WORK/bad.rec|glix: $WORK/bad.rec: line 4: 'stick' needs four axis counts and a number of samples" \
  "--record $WORK/fifo|glix: cannot create the recording $WORK/fifo: it is a FIFO or a socket, not a file" \
  "--replay $WORK/fifo|glix: cannot read the recording $WORK/fifo: it is not a regular file" \
  "--replay $WORK|glix: cannot read the recording $WORK: it is a directory" \
  "--record /dev/tty|glix: cannot create the recording /dev/tty: it is a terminal, where the recording would be written over the game"; do
  GLIX_ARGS="${case%%|*}" start_glix || fail "glix did not start with ${case%%|*}"
  expect_exit_status 1
  # Joined where the pane wrapped the long message.
  tmux_ capture-pane -p -J -t glix | grep -qF "${case#*|}" || fail "${case%%|*}: glix did not say '${case#*|}'"
  [ "$(pane_flag '#{alternate_on}')" = 0 ] || fail "${case%%|*}: the game was drawn"
  stop_tmux
done

# A disk that fills up stops the recording; the game goes on and says so as it ends.
GLIX_ARGS="--mute --record /dev/full" start_glix || fail "glix did not start on /dev/full"
expect_title
start_room_one
tmux_ send-keys -t glix C-c
expect_exit_status 130
pane_text | grep -qF "glix: the recording stopped early: /dev/full: No space left on device" ||
  fail "a full disk went unsaid"
finish
