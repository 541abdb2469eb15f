# scripts/measure-prompts with a build folder whose path holds a quote and a command: the
# game still starts in its pane, and nothing in the path is run.
source "$(dirname "$0")/e2e_setup.bash"
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)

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

finish
