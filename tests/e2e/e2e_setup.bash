# The set-up that every end-to-end script shares, sourced first with the build directory as
# $1: where the programs are (BUILD_DIR, GLIX, SIM), a temporary folder WORK removed at the
# end, `fail` and `finish`, commands run at the end (`at_exit`), `need_tools`, and the one
# way to start a virtual X display (`start_xvfb`).
set -uo pipefail
export LC_ALL=C.UTF-8

BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
GLIX="$BUILD_DIR/app/glix"
SIM="$BUILD_DIR/tools/glix-sim"
WORK="${WORK:-${work:-$(mktemp -d)}}"
FAILURES=0

# at_exit COMMAND: runs COMMAND when the script ends, in the order given (the game before the
# display it shows on), then removes WORK.
E2E_AT_EXIT=()
at_exit() { E2E_AT_EXIT+=("$1"); }
e2e_end() {
  local command
  for command in "${E2E_AT_EXIT[@]}"; do eval "$command" || true; done
  rm -rf "$WORK" 2>/dev/null
}
trap e2e_end EXIT

# fail MESSAGE: counts a failed check, unless the script defined a `fail` of its own (one
# that stops at once, say) before sourcing this.
if ! declare -F fail >/dev/null; then
  fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
  }
fi

# Ends a script whose checks counted their failures: the exit status says whether all passed.
# A script may define `on_failure` to show more (the last screen, a log).
finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed" >&2
    declare -F on_failure >/dev/null && on_failure
    exit 1
  fi
  echo "all checks passed"
  exit 0
}

# need_tools TOOL...: fails naming the first that is not installed (see scripts/packages.sh).
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { fail "$tool is missing (see scripts/packages.sh)"; return 1; }
  done
}

# Starts Xvfb on a free display, which it picks itself and writes to fd 3, and points DISPLAY
# at it once it answers; it is ended with the script. -noreset: the server otherwise starts
# afresh each time its last client leaves, as between two games, and drops the next game's
# connection while it does.
xvfb_pid=""
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WORK/display" \
    2>"$WORK/xvfb.log" &
  xvfb_pid=$!
  at_exit 'kill "$xvfb_pid" 2>/dev/null'
  for _ in $(seq 100); do [[ -s "$WORK/display" ]] && break; sleep 0.05; done
  [[ -s "$WORK/display" ]] || { fail "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n1 "$WORK/display")"
  for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
}
