#!/usr/bin/env bash
# The board's figures under load on loopback: reads of the board and posts per second with 64
# clients, p50 and p99 latency, for glix-server on two cores; and the same site's page read
# from Python's file server on the same two cores in the same run. wrk runs on other cores.
#   bench/board_load.sh [BUILD_DIR [SITE_DIR]]   (defaults: build/test and build/site)
#   GLIX_BENCH_CORES=0,1 GLIX_BENCH_WRK_CORES=2-5 GLIX_BENCH_SECONDS=10 pick the cores and length
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/test}" && pwd)
site=$(cd "${2:-build/site}" && pwd)
cores=${GLIX_BENCH_CORES:-0,1}
wrk_cores=${GLIX_BENCH_WRK_CORES:-2-5}
seconds=${GLIX_BENCH_SECONDS:-10}
work=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT

"$build/tests/board/make_board_recording" lost >"$work/lost.glixrec"
head -n 2 "$work/lost.glixrec" >"$work/header"
tail -n +3 "$work/lost.glixrec" >"$work/rest"
taskset -c "$cores" "$build/server/glix-server" --port 0 --site "$site" --threads 2 --workers 2 \
  --database "$work/board.sqlite" --posts-per-minute 1000000 >"$work/server.out" 2>&1 &
pids+=($!)
for _ in $(seq 200); do grep -q serving "$work/server.out" && break; sleep 0.05; done
url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/server.out" | head -n 1)
python_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
taskset -c "$cores" python3 -m http.server "$python_port" --bind 127.0.0.1 --directory "$site" \
  >/dev/null 2>&1 &
pids+=($!)
sleep 1

# A full board first: 100 entries in the list that is read, each the lost game with more
# looks for a key at the skill prompt, so that most are plays of their own (as load_post.lua).
added=0
for i in $(seq 1000); do
  status=$( (cat "$work/header"; echo "empty $i +$((i * 10))"; cat "$work/rest") |
    curl -s -o /dev/null -w '%{http_code}' --data-binary @- "$url/api/games?name=seed$i")
  [ "$status" = 201 ] && added=$((added + 1))
  [ "$added" -ge 100 ] && break
done

measure() {  # measure WHAT URL [wrk arguments]
  local what=$1 address=$2
  shift 2
  local out
  out=$(GLIX_LOAD_HEADER="$work/header" GLIX_LOAD_REST="$work/rest" GLIX_LOAD_ACKED="$work/acked" \
    GLIX_LOAD_SENT="$work/sent" taskset -c "$wrk_cores" \
    wrk -t4 -c64 -d"${seconds}s" --latency "$@" "$address" 2>&1)
  printf '%-40s %10s/s  p50 %8s  p99 %8s\n' "$what" \
    "$(awk '/Requests\/sec/ {printf "%.0f", $2}' <<<"$out")" \
    "$(awk '$1 == "50%" {print $2}' <<<"$out")" "$(awk '$1 == "99%" {print $2}' <<<"$out")"
}
echo "64 connections, ${seconds} s each; servers on cores $cores, wrk on $wrk_cores"
measure "glix-server: GET /api/board (100 rows)" "$url/api/board"
measure "glix-server: GET /index.html (gzip)" "$url/index.html" -H "Accept-Encoding: gzip"
measure "glix-server: GET /index.html" "$url/index.html"
measure "python3 -m http.server: GET /index.html" "http://127.0.0.1:$python_port/index.html"
measure "glix-server: POST /api/games (proven)" "$url" -s tests/board/load_post.lua
