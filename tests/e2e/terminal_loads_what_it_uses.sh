# The terminal game loads only what it uses, read from the libraries mapped into the running
# glix: played by the keyboard with the sound off, nothing of SDL, libcurl or libpng, and none
# of glix's modules; with the stick, SDL from its first sample; with the sound on, the
# speaker's module and SDL, but not the window's module, the board's, libpng or libcurl. A
# glix with no module beside it or installed still plays, and names the module each thing it
# could not do needs; one that is no module, or no regular file, is named with why.
source "$(dirname "$0")/terminal_tmux.bash"

# mapped NAME...: which of the extended regular expressions NAME the running glix has mapped.
mapped() {
  local name found=()
  for name in "$@"; do
    grep -Eq "/$name[^/]*$" "/proc/$(glix_pid)/maps" 2>/dev/null && found+=("$name")
  done
  echo "${found[*]}"
}

# Waits up to 10 s for the speaker's module and SDL to be mapped; says what of them is.
speaker_loaded() {
  for _ in $(seq 200); do
    [ "$(mapped 'glix-speaker\.so')" ] && break
    sleep 0.05
  done
  mapped 'glix-speaker\.so' 'libSDL2'
}

stop_glix() {
  kill -TERM "$(glix_pid)" 2>/dev/null
  expect_exit_status 143
  stop_tmux
}

# The keyboard and no sound: into room 1, where play has begun.
GLIX_ARGS="--mute --no-keep" start_glix || { fail "glix did not start"; finish; }
expect_title
start_room_one
found=$(mapped 'libSDL2' 'libcurl' 'libpng' 'libX11' 'glix-')
[ -z "$found" ] || fail "muted and steered by the keyboard, glix loaded $found"
stop_glix

# The stick chosen, SDL comes with its first sample, and the game plays on.
GLIX_ARGS="--mute --no-keep" start_glix || { fail "glix did not start"; finish; }
expect_title
tmux_ send-keys -t glix 1
expect_text 13 10 "(J)oystick OR (K)eyboard"
tmux_ send-keys -t glix j
expect_text 12 16 "GET READY !"
# The stick is first read once the worm moves, after GET READY's tune.
found=$(speaker_loaded)
[ "$found" = "glix-speaker\.so libSDL2" ] || fail "steered by the stick, glix loaded only '$found' of SDL"
kill -0 "$(glix_pid)" 2>/dev/null || fail "glix ended once the stick was read"
stop_glix

# The sound on: the speaker opens beside the game, on a driver that needs no device.
PANE_SETUP="export SDL_AUDIODRIVER=dummy" GLIX_ARGS="--no-keep" start_glix ||
  { fail "glix did not start"; finish; }
expect_title
found=$(speaker_loaded)
[ "$found" = "glix-speaker\.so libSDL2" ] || fail "with the sound on, glix loaded only '$found' of its speaker"
found=$(mapped 'glix-window\.so' 'glix-board\.so' 'libpng' 'libcurl')
[ -z "$found" ] || fail "with the sound on, glix also loaded $found"
stop_glix

# glix alone, its modules nowhere to be found.
mkdir -p "$WORK/alone"
cp "$GLIX" "$WORK/alone/glix"
GLIX="$WORK/alone/glix"
out=$(DISPLAY=:0 "$GLIX" --window --no-keep 2>&1 </dev/null)
status=$?
[ "$status" = 1 ] || fail "--window without its module ended with $status"
grep -q "^glix: cannot open a window: glix-window\.so is not installed (neither .* nor .* is there)" <<<"$out" ||
  fail "--window without its module said: $out"
out=$("$GLIX" --board http://127.0.0.1:9 2>&1 </dev/null) && fail "--board without its module succeeded"
grep -q "^glix: cannot reach the board at http://127\.0\.0\.1:9: glix-board\.so is not installed" <<<"$out" ||
  fail "--board without its module said: $out"
# A module that is no module, or no file, is named with why, and nothing waits on it.
printf 'not a module\n' >"$WORK/alone/glix-board.so"
out=$("$GLIX" --board http://127.0.0.1:9 2>&1 </dev/null) && fail "--board with a bad module succeeded"
grep -q "^glix: cannot reach the board at http://127\.0\.0\.1:9: cannot load .*glix-board\.so: " <<<"$out" ||
  fail "--board with a bad module said: $out"
rm "$WORK/alone/glix-board.so"
mkfifo "$WORK/alone/glix-board.so"
out=$(timeout 10 "$GLIX" --board http://127.0.0.1:9 2>&1 </dev/null) && fail "--board with a FIFO for its module succeeded"
grep -q "glix-board\.so: it is not a regular file$" <<<"$out" || fail "--board with a FIFO for its module said: $out"
PANE_SETUP="export SDL_AUDIODRIVER=dummy" GLIX_ARGS="--no-keep" start_glix ||
  { fail "glix did not start"; finish; }
expect_title
kill -TERM "$(glix_pid)"
expect_exit_status 143
pane_text | grep -q "^glix: played without sound: glix-speaker\.so is not installed" ||
  fail "without its speaker's module glix did not say so: $(pane_text | grep glix:)"
stop_tmux

finish
