# A bounded load on loopback: wrk posts from 16 connections and reads the board from 40 at
# once, for a few seconds, against a real glix-server on a new SQLite file (PostgreSQL too,
# under postgres_cluster.sh); then every post acknowledged is on the board and nothing else
# is, and a restart keeps them all.
#   load_test.sh BUILD_DIR
set -uo pipefail
export LC_ALL=C
BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/server.out" ] && sed "s/^/glix-server: /" "$work/server.out" >&2
  exit 1
}
command -v wrk >/dev/null || fail "wrk is missing (see scripts/packages.sh)"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing (see scripts/packages.sh)"
"$BUILD_DIR/tests/board/make_board_recording" lost >"$work/lost.glixrec" || fail "no recording"
head -n 2 "$work/lost.glixrec" >"$work/header"
tail -n +3 "$work/lost.glixrec" >"$work/rest"

start_server() {
  "$BUILD_DIR/server/glix-server" --port 0 --database "$work/board.sqlite" \
    --posts-per-minute 1000000 >"$work/server.out" 2>&1 &
  server_pid=$!
  for _ in $(seq 200); do grep -q serving "$work/server.out" && break; sleep 0.05; done
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/server.out" | head -n 1)
  [ -n "$url" ] || fail "glix-server did not start: $(cat "$work/server.out")"
}
start_server

export GLIX_LOAD_HEADER="$work/header" GLIX_LOAD_REST="$work/rest" GLIX_LOAD_ACKED="$work/acked" \
  GLIX_LOAD_SENT="$work/sent"
wrk -t2 -c16 -d3s --timeout 10s -s "$here/load_post.lua" "$url" >"$work/posts.txt" 2>&1 &
posting=$!
wrk -t2 -c40 -d3s --timeout 10s "$url/api/board" >"$work/reads.txt" 2>&1
wait "$posting" || fail "wrk's posts failed: $(cat "$work/posts.txt")"
grep -q "Non-2xx" "$work/reads.txt" && fail "reads failed: $(cat "$work/reads.txt")"
sort "$work/acked" >"$work/acked.sorted"
acked=$(wc -l <"$work/acked.sorted")
[ "$acked" -gt 10 ] || fail "only $acked posts were acknowledged: $(cat "$work/posts.txt")"
echo "$acked posts acknowledged; $(grep Requests/sec "$work/reads.txt")"

# Every acknowledged post is in the database the server wrote, and nothing else is: what is
# there beyond them is a post sent that was still being answered when wrk stopped (one a
# connection at most), and every entry is the very recording sent under its name.
check_stored() {
  sqlite3 "$work/board.sqlite" "SELECT g.id FROM games g ORDER BY g.id" >"$work/stored" \
    || fail "the database cannot be read"
  comm -23 "$work/acked.sorted" "$work/stored" >"$work/lost"
  [ ! -s "$work/lost" ] || fail "$1: acknowledged posts are missing: $(head -n 3 "$work/lost")"
  extra=$(comm -13 "$work/acked.sorted" "$work/stored" | wc -l)
  [ "$extra" -le 16 ] || fail "$1: $extra entries that were never acknowledged"
  sqlite3 "$work/board.sqlite" "SELECT p.name, g.recording = CAST(readfile('$work/header') AS TEXT) || 'empty ' || substr(p.name, 2) || ' +' || (10 * CAST(substr(p.name, 2) AS INTEGER)) || char(10) || CAST(readfile('$work/rest') AS TEXT) FROM games g JOIN players p USING (name_key)" \
    | sort >"$work/stored.names"
  sed 's/$/|1/' "$work/sent" | sort >"$work/sent.names"
  comm -23 "$work/stored.names" "$work/sent.names" >"$work/strange"
  [ ! -s "$work/strange" ] || fail "$1: entries not sent as stored: $(head -n 3 "$work/strange")"
}
check_stored "after the load"
# ... as the board shows it: the first 100 of them.
stored=$(wc -l <"$work/stored")
board=$(curl -sS -w '\n%{http_code}' "$url/api/board" 2>&1)
shown=$(grep -o '"id":"[0-9a-f]*"' <<<"$board" | wc -l)
[ "$shown" -eq $((stored < 100 ? stored : 100)) ] || fail "the board shows $shown of $stored: $board"
kill "$server_pid"; wait "$server_pid"; server_pid=""
start_server
check_stored "after a restart"
echo "all checks passed"
