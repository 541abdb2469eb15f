# glix --post and glix --board against a real glix-server on a loopback port: a game posted
# by file and as a kept game (--post last), the name's key kept in $XDG_CONFIG_HOME and sent
# with the next post, the board listed in the terminal, and the refusals said plainly.
source "$(dirname "$0")/e2e_setup.bash"
SERVER="$BUILD_DIR/server/glix-server"
MAKE="$BUILD_DIR/tests/board/make_board_recording"
export HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state"

"$MAKE" whole >"$WORK/whole.glixrec" && "$MAKE" lost >"$WORK/lost.glixrec" \
  && "$MAKE" cut >"$WORK/cut.glixrec" || fail "the recordings were not made"
# A kept game for --post last: the folder glix keeps its games in, under a kept name.
mkdir -p "$XDG_STATE_HOME/glix/games"
cp "$WORK/lost.glixrec" "$XDG_STATE_HOME/glix/games/glix-20261225T033100Z.glixrec"

"$SERVER" --port 0 --database "$WORK/board.sqlite" >"$WORK/server.out" 2>&1 &
server_pid=$!
at_exit "kill $server_pid 2>/dev/null; wait $server_pid"
for _ in $(seq 100); do grep -q "serving" "$WORK/server.out" && break; sleep 0.05; done
url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$WORK/server.out" | head -n 1)
[ -n "$url" ] || { fail "glix-server did not start: $(cat "$WORK/server.out")"; finish; }

out=$("$GLIX" --post "$WORK/whole.glixrec" --board "$url" --name "Ann B" 2>&1) \
  || fail "the post failed: $out"
grep -q "^Posted: Ann B, 7810 points, home, easy by the keyboard: place 1\.$" <<<"$out" \
  || fail "the post said: $out"
grep -q "^Watch it at $url/?replay=api/games/[0-9a-f]\{16\}$" <<<"$out" || fail "no address: $out"
keys="$XDG_CONFIG_HOME/glix/board-keys"
[ "$(stat -c %a "$keys" 2>/dev/null)" = 600 ] || fail "the key file is not private: $(ls -l "$keys")"
grep -q "	Ann B	$url$" "$keys" || fail "the key was not kept: $(cat "$keys")"

# The kept key goes with the next post under the name; without it the name is refused.
out=$("$GLIX" --post last --board "$url/" --name "ann b" 2>&1) || fail "the second post failed: $out"
grep -q "place 2" <<<"$out" || fail "the second post said: $out"
mv "$keys" "$WORK/keys.away"
out=$("$GLIX" --post "$WORK/cut.glixrec" --board "$url" --name "Ann B" 2>&1) \
  && fail "a post without the name's key was taken"
grep -q "^glix: the board refused the game: the name 'Ann B' belongs to someone else" <<<"$out" \
  || fail "the refusal said: $out"
out=$("$GLIX" --post "$WORK/cut.glixrec" --board "$url" --name Cy 2>&1) && fail "a cut game was taken"
grep -q "reached its end screen" <<<"$out" || fail "the cut game's refusal said: $out"
out=$("$GLIX" --post "$WORK/missing" --board "$url" --name Cy 2>&1) && fail "a missing file was posted"
grep -q "^glix: cannot read the recording $WORK/missing" <<<"$out" || fail "a missing file: $out"
out=$("$GLIX" --post "$WORK/lost.glixrec" --board "ftp://x" --name Cy 2>&1) && fail "ftp was taken"
grep -q "http:// or https://" <<<"$out" || fail "a bad address: $out"
out=$("$GLIX" --post "$WORK/lost.glixrec" --board "$url" 2>&1) && fail "--post without --name ran"
grep -q "needs --board URL and --name NAME" <<<"$out" || fail "--post alone said: $out"

out=$("$GLIX" --board "$url" 2>&1) || fail "the list failed: $out"
grep -q "^Easy, by the keyboard$" <<<"$out" || fail "the list: $out"
grep -Eq "^ +1  Ann B +7810  home +2:10  20[0-9-]{8}$" <<<"$out" || fail "the first row: $out"
grep -Eq "^ +2  Ann B +0  room 1 " <<<"$out" || fail "the second row: $out"
[ "$(grep -c "no games yet" <<<"$out")" = 3 ] || fail "the other lists: $out"
kill "$server_pid"; wait "$server_pid"
out=$("$GLIX" --board "$url" 2>&1) && fail "a board that is gone was listed"
grep -q "^glix: cannot reach the board at $url" <<<"$out" || fail "a board gone: $out"
finish
