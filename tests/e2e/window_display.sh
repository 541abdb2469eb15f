#!/usr/bin/env bash
# Displays that cannot give a window. One that takes the connection and never answers (a
# stale SSH forwarding) is given up after a time limit: --window says so and exits 1, the
# default mode plays in the terminal. Without file descriptors to spare, --window says the
# system's error rather than that no display answers.
set -euo pipefail
build="$1"
source "$(dirname "$0")/window_xvfb.bash"
need_tools Xvfb xdotool python3 tmux
glix="$build/app/glix"
tmux_cmd=(tmux -L "glix-display-$$" -f /dev/null)
listener_pid=""
at_exit '"${tmux_cmd[@]}" kill-server 2>/dev/null'
at_exit '[[ -n "$listener_pid" ]] && kill "$listener_pid" 2>/dev/null'

# A display that takes connections and says nothing: a TCP port 6000+N, written to
# $work/silent once it listens.
python3 - "$work/silent" <<'PY' &
import socket, sys
server = socket.socket()
for number in range(50, 100):
    try:
        server.bind(("127.0.0.1", 6000 + number))
        break
    except OSError:
        continue
server.listen(8)
with open(sys.argv[1], "w") as out:
    out.write(str(number))
held = []
while True:
    held.append(server.accept())
PY
listener_pid=$!
for _ in $(seq 100); do [[ -s "$work/silent" ]] && break; sleep 0.05; done
[[ -s "$work/silent" ]] || fail "the silent display did not start"
silent="localhost:$(cat "$work/silent")"

status=0
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$silent" timeout 20 "$glix" --window --mute \
  </dev/null >"$work/out" 2>"$work/err" || status=$?
[[ $status -eq 1 ]] || fail "with a silent display, --window exits $status"
[[ "$(cat "$work/err")" == "glix: cannot open a window: the display $silent does not answer" ]] ||
  fail "with a silent display, --window says '$(cat "$work/err")'"

# The default mode, on a terminal: the title in the terminal within seconds.
"${tmux_cmd[@]}" new-session -d -x 80 -y 25 -s glix env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  DISPLAY="$silent" TERM=screen "$glix" --mute
shown=""
for _ in $(seq 60); do
  if "${tmux_cmd[@]}" capture-pane -p -t glix 2>/dev/null | tr -d ' ' | grep -qF "Difficult(2)"; then
    shown=yes
    break
  fi
  sleep 0.25
done
[[ -n "$shown" ]] || fail "with a silent display, the default mode did not play in the terminal"
"${tmux_cmd[@]}" kill-server 2>/dev/null || true

# Too few file descriptors for SDL's connections: the system's own words. A sanitizer's runtime
# needs descriptors of its own to check the program (a pipe to probe memory), and with none to
# spare reports faults that are not there; a sanitized build leaves this case out.
if ldd "$glix" 2>/dev/null | grep -qE 'lib(a|ub)san'; then
  echo "window display: passed (the descriptor limit is not tried in a sanitized build)"
  exit 0
fi
start_xvfb
# Only the standard three open, and room for three more, which the window's connections need
# (the game-controller part, which would take more, starts only when a stick is read).
# Neither the --record file nor the kept game's, made before the window was tried, is left
# behind empty.
for record in "--record=$work/unplayed.rec" ""; do
  status=0
  # shellcheck disable=SC2086
  XDG_STATE_HOME="$work/unplayed" timeout 20 python3 -c 'import os, resource, sys
os.closerange(3, 65536)
resource.setrlimit(resource.RLIMIT_NOFILE, (6, 6))
os.execv(sys.argv[1], sys.argv[1:])' "$glix" --window --mute $record </dev/null >"$work/out" 2>"$work/err" ||
    status=$?
  [[ $status -eq 1 ]] || fail "with ulimit -n 6, --window $record exits $status"
  [[ "$(cat "$work/err")" == "glix: cannot open a window: Too many open files" ]] ||
    fail "with ulimit -n 6, --window $record says '$(cat "$work/err")'"
done
[[ ! -e "$work/unplayed.rec" ]] || fail "with ulimit -n 6, an unplayed --record file was left"
[[ -z "$(ls -A "$work/unplayed/glix/games" 2>/dev/null)" ]] ||
  fail "with ulimit -n 6, an unplayed kept game was left: $(ls "$work/unplayed/glix/games")"
echo "window display: passed"
