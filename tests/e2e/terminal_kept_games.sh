# Every game is kept without asking: a game lost in an 80x25 tmux pane lands in the folder
# and in glix --games; --replay last and --replay 1 --speed 8 play it to the same end screen
# (the fast one in well under its time) and keep nothing; a run ended at the title and
# --no-keep keep nothing; a folder that cannot be made costs one line after the game, which
# plays all the same; a game ended by a signal prunes the old ones as Q does.
source "$(dirname "$0")/terminal_tmux.bash"
GAMES="$WORK/.local/state/glix/games"

# The 25 rows of the text screen as the pane shows them now.
screen_now() {
  local line cells i
  while IFS= read -r line; do
    line=$(printf '%-80s' "$line")
    cells=""
    for ((i = 0; i < 80; i += 2)); do cells+="${line:i:1}"; done
    printf '%s\n' "$cells"
  done < <(pane_text | head -n 25)
}

# The screen as glix left it on the terminal just before the prompt's Q was read: the bytes
# in the pane's log $1 up to the first whole redraw or leaving of the screen after the replay
# prompt's "< Q >" (two columns a cell), shown again in a pane of their own. An end screen
# that was on the terminal for a few milliseconds only, as at --speed 8, is found as surely as
# one that stayed; one that never reached the terminal is not.
logged_end_screen() {
  local log=$1 prompt after i playing=("${TMUX_CMD[@]}")
  for i in $(seq 1 100); do
    grep -aq "GLIX-EXIT=" "$log" && break  # written after every byte of glix's
    sleep 0.05
  done
  prompt=$(grep -abo -F '< Q >' "$log" | head -n 1 | cut -d: -f1)
  [ -n "$prompt" ] || return 1
  after=$(tail -c +"$((prompt + 1))" "$log" | grep -abo -F -e $'\e[2J' -e $'\e[?1l' | head -n 1 | cut -d: -f1)
  head -c "$((prompt + ${after:-$(stat -c %s "$log")}))" "$log" >"$WORK/shown.bytes"
  rm -f "$WORK/shown.done"
  TMUX_CMD=(tmux -u -L "glix-e2e-$$-shown" -f /dev/null)
  tmux_ new-session -d -x 80 -y 25 -s glix "stty -echo; cat '$WORK/shown.bytes'; echo done >'$WORK/shown.done'; exec sleep 600"
  wait_for_file "$WORK/shown.done" && wait_for_text 23 1 "or <Q> to quit" 5 && screen_now
  stop_tmux
  TMUX_CMD=("${playing[@]}")
}

kept_count() { find "$GAMES" -maxdepth 1 -name 'glix-*.glixrec' 2>/dev/null | wc -l; }

# A game that the worm loses by itself (it heads up into the wall), quit with Q.
play_lost_game() {
  start_glix || { fail "glix did not start"; return; }
  expect_title
  start_room_one
  expect_text 23 1 "or <Q> to quit" 150
  screen_now >"$WORK/played.screen"
  tmux_ send-keys -t glix q
  expect_exit_status 0
}

GLIX_ARGS="--mute" play_lost_game
[ "$(kept_count)" = 1 ] || fail "one game played, $(kept_count) kept"
kept=$(find "$GAMES" -maxdepth 1 -name 'glix-*.glixrec' | head -n 1)
name=$(basename "$kept")
[[ $name =~ ^glix-[0-9]{8}T[0-9]{6}Z\.glixrec$ ]] || fail "the kept game is named '$name'"
[ "$(stat -c %a "$GAMES")" = 700 ] || fail "the folder is not the user's alone: $(stat -c %a "$GAMES")"
tail -n 1 "$kept" | grep -q '^end quit +[0-9]*$' || fail "the kept game does not end with Q: '$(tail -n 1 "$kept")'"

# Where the mushrooms grow comes from the random numbers drawn while the skill prompt waited,
# and so from when the test pressed 1: the worm may meet one on its way up. The list gives the
# score that the end screen showed, whatever it was.
score=$(sed -n 's/^ *YOUR SCORE *\([0-9][0-9]*\) *$/\1/p' "$WORK/played.screen")
[[ $score =~ ^[0-9]+$ ]] || fail "the end screen shows no score: $(cat "$WORK/played.screen")"
list=$(env -i HOME="$WORK" "$GLIX" --games) || fail "glix --games exited with $?"
[ "$(sed -n 1p <<<"$list")" = "  N  date              skill      controls  score  room  length  file" ] ||
  fail "the list's header is '$(sed -n 1p <<<"$list")'"
[[ "$(sed -n 2p <<<"$list")" =~ ^\ \ 1\ \ [0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}\ \ easy\ +keyboard\ +${score:-none}\ +1\ +[0-9]+:[0-9]{2}\ \ $name$ ]] ||
  fail "the list's game reads '$(sed -n 2p <<<"$list")'"
env -i HOME="$WORK" XDG_STATE_HOME="$WORK/elsewhere" "$GLIX" --games | grep -q "^No game is kept yet in $WORK/elsewhere/glix/games.$" ||
  fail "XDG_STATE_HOME does not move the folder"

# The replays, at the recorded pace and eight times as fast; watching keeps nothing.
recorded_ms=$(awk '{ if ($NF ~ /^\+/) total += substr($NF, 2) } END { print total }' "$kept")
for how in "last" "1 --speed 8"; do
  stop_tmux
  started=$(date +%s%N)
  # Faster than 1x the replay sounds nothing, so it is not muted here: it must open no
  # speaker, and so say nothing of one on a machine without.
  if [ "$how" = last ]; then args="--mute --replay $how"; else args="--replay $how"; fi
  rm -f "$WORK/pane.log"
  PANE_LOG="$WORK/pane.log" GLIX_ARGS="$args" start_glix || { fail "--replay $how did not start"; continue; }
  for ((i = 0; i < 150 * 20; i++)); do
    pane_text | grep -q "^GLIX-EXIT=" && break
    sleep 0.05
  done
  took_ms=$((($(date +%s%N) - started) / 1000000))
  expect_exit_status 0
  logged_end_screen "$WORK/pane.log" >"$WORK/replay.screen"
  diff "$WORK/played.screen" "$WORK/replay.screen" >/dev/null ||
    fail "--replay $how ends on another screen: $(diff "$WORK/played.screen" "$WORK/replay.screen")"
  if [ "$how" != last ]; then
    [ "$took_ms" -lt $((recorded_ms / 2)) ] ||
      fail "--speed 8 took $took_ms ms of a game $recorded_ms ms long"
    ! pane_text | grep -qi "sound" || fail "--speed 8 spoke of sound: $(pane_text | grep -i sound)"
  fi
done
[ "$(kept_count)" = 1 ] || fail "watching kept a game: $(kept_count) kept"

stop_tmux
GLIX_ARGS="--mute --replay 7" start_glix
expect_exit_status 1
pane_text | grep -q "^glix: --replay 7: there is no kept game 7 (glix --games lists 1)$" ||
  fail "--replay 7 of one kept game says: $(pane_text | grep glix:)"

# A run that never left the title (no skill chosen) is no game: Ctrl+C there keeps nothing.
stop_tmux
GLIX_ARGS="--mute" start_glix
expect_title
tmux_ send-keys -t glix C-c
expect_exit_status 130
[ "$(kept_count)" = 1 ] || fail "a run ended at the title was kept: $(kept_count) kept"

stop_tmux
GLIX_ARGS="--mute --no-keep" play_lost_game
[ "$(kept_count)" = 1 ] || fail "--no-keep kept a game: $(kept_count) kept"

stop_tmux
echo "not a folder" >"$WORK/file"
PANE_SETUP="export XDG_STATE_HOME='$WORK/file'" GLIX_ARGS="--mute" play_lost_game
joined() { tmux_ capture-pane -p -J -t glix; }  # a long line as one, not as the pane wraps it
[ "$(joined | grep -c '^glix:')" = 1 ] || fail "the unwritable folder printed: $(joined | grep '^glix:')"
joined | grep -q "^glix: this game was not kept: cannot make the folder $WORK/file/glix: Not a directory$" ||
  fail "the unwritable folder says: $(joined | grep '^glix:')"

# Ctrl+C, SIGTERM and SIGHUP end a game as often as Q does: the old games are pruned then too.
stop_tmux
for i in $(seq -w 10 39); do
  printf 'glix-recording 1\nwait-count-us 1000\nend signal 2 +500\n' >"$GAMES/glix-20200101T0000${i}Z.glixrec"
done
before=$(kept_count)
GLIX_ARGS="--mute" start_glix || fail "glix did not start"
expect_title
kill -INT "$(glix_pid)"
expect_exit_status 130
[ "$(kept_count)" -le 30 ] || fail "a game ended by SIGINT pruned nothing: $before kept before, $(kept_count) after"

finish
