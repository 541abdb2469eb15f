# scripts/measure-prompts with a build folder whose path holds a quote and a command: the
# game still starts in its pane, and nothing in the path is run.
set -uo pipefail
BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

mkdir -p "$WORK/app"
ln -s "$BUILD_DIR/app/glix" "$WORK/app/glix"
# Run from $WORK, the pane's shell would make the file "ran" there.
odd="$WORK/it's'; touch ran; '"
ln -s "$WORK" "$odd"
# The terminal's first measurement is all this needs; the rest is cut short.
(cd "$WORK" && timeout 25 "$SOURCE/scripts/measure-prompts" "$odd" 1 >"$WORK/out" 2>"$WORK/err")
grep -q "^terminal skill" "$WORK/out" ||
  fail "no measurement at the skill prompt: $(cat "$WORK/out" "$WORK/err")"
[ -e "$WORK/ran" ] && fail "a command in the build folder's path was run"

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
