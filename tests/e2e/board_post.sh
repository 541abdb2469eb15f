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

# A board that answers with what no board sends: numbers as text, control characters in a name
# (C0 and C1, and a right-to-left override) and in an error. glix prints what it can, with
# nothing the terminal could take for a sequence or that would reorder the row.
cat >"$WORK/hostile.py" <<'PY'
import http.server, sys
class Board(http.server.BaseHTTPRequestHandler):
    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.end_headers()
        self.wfile.write(body.encode())
    def do_GET(self):
        self.answer(200, '{"entries": [{"place": "1", "name": "\\u001b[2J\\u009b2J\\u202eEve\\u00e9", "score": [7],'
                         ' "room": 1e300, "length": "x", "date": 5}, 7]}')
    def do_POST(self):
        self.answer(422, '{"error": "no\\u001b]0;owned\\u0007"}')
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Board)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
python3 "$WORK/hostile.py" >"$WORK/hostile.port" &
hostile_pid=$!
at_exit "kill $hostile_pid 2>/dev/null"
for _ in $(seq 100); do [ -s "$WORK/hostile.port" ] && break; sleep 0.05; done
hostile="http://127.0.0.1:$(cat "$WORK/hostile.port")"
out=$("$GLIX" --board "$hostile" 2>&1) || fail "a strange board was not listed: $out"
grep -q $'\e\|\xc2\x9b\|\xe2\x80\xae' <<<"$out" &&
  fail "a control character reached the terminal: $(cat -v <<<"$out")"
grep -Eq $'^ +0  \\?\\[2J\\?2J\\?Eve\xc3\xa9 +0  room 0 +0:00' <<<"$out" ||
  fail "the strange row: $(cat -v <<<"$out")"
out=$("$GLIX" --post "$WORK/lost.glixrec" --board "$hostile" --name Cy 2>&1) && fail "a refusal was taken"
grep -q $'\e\|\a' <<<"$out" && fail "control bytes reached the terminal: $(cat -v <<<"$out")"
grep -q "^glix: the board refused the game: no?\]0;owned?$" <<<"$out" || fail "the refusal: $(cat -v <<<"$out")"
finish
