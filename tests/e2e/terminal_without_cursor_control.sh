#!/usr/bin/env bash
# A terminal that cannot move its cursor (TERM=dumb and the like) gets one clear line and exit
# status 1, and not one escape sequence; an unset TERM is no reason to refuse; with a display
# the game still opens its window whatever TERM says.
source "$(dirname "$0")/e2e_setup.bash" "$1"
glix_pid=""
at_exit '[[ -n "$glix_pid" ]] && kill "$glix_pid" 2>/dev/null'

# in_terminal TERM ARGS...: runs glix on a pseudo-terminal of its own (util-linux script),
# without a display, for at most 20 s; TERM "-" leaves TERM unset. Everything glix writes
# lands in $WORK/out.
in_terminal() {
  local term=$1
  shift
  local setting=(TERM="$term")
  [ "$term" = - ] && setting=()
  rm -f "$WORK/pid"
  timeout -s KILL 20 env -i PATH="$PATH" HOME="$WORK" LC_ALL=C.UTF-8 "${setting[@]}" \
    script -qefc "echo \$\$ > '$WORK/pid'; exec '$GLIX' $*" /dev/null </dev/null >"$WORK/out" 2>&1
}

while IFS='|' read -r term arguments; do
  # shellcheck disable=SC2086
  in_terminal "$term" $arguments
  status=$?
  [ "$status" = 1 ] || fail "TERM=$term $arguments: exit status $status"
  grep -q "glix: this terminal (TERM=$term) cannot move its cursor" "$WORK/out" ||
    fail "TERM=$term $arguments says '$(cat "$WORK/out")'"
  grep -q $'\e' "$WORK/out" && fail "TERM=$term $arguments: escape sequences sent"
done <<'CASES'
dumb|
dumb|--terminal
unknown|--terminal
CASES

# Unset, TERM refuses nothing: the game takes over the terminal (alternate screen) and is
# ended by SIGTERM.
in_terminal - --terminal &
runner=$!
for _ in $(seq 100); do
  grep -q $'\e\\[?1049h' "$WORK/out" 2>/dev/null && break
  sleep 0.05
done
grep -q $'\e\\[?1049h' "$WORK/out" || fail "with TERM unset the game did not start: '$(cat "$WORK/out")'"
[ -s "$WORK/pid" ] && kill -TERM "$(cat "$WORK/pid")" 2>/dev/null
wait "$runner"

# With a display the window is used, TERM=dumb or not.
if need_tools Xvfb xdotool && start_xvfb; then
  TERM=dumb "$GLIX" --mute </dev/null >"$WORK/window.log" 2>&1 &
  glix_pid=$!
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --name 'GLIX' 2>/dev/null | head -n1)
    [[ -n "$window" ]] && break
    kill -0 "$glix_pid" 2>/dev/null || break
    sleep 0.05
  done
  [[ -n "$window" ]] || fail "TERM=dumb with a display: no window ($(cat "$WORK/window.log"))"
fi
finish
