# glix --replay FILE --video OUT as a user runs it: glix hands the export to glix-video from
# its own folder, and names it when it is not there; a video of the game kept in the tree
# with a progress bar, and the ways it is refused, each with one line, its exit status and
# no file left behind, nor one half-written when the export is interrupted.
source "$(dirname "$0")/e2e_setup.bash"
TREE=$(cd "$(dirname "$0")/../.." && pwd)
GAME="$TREE/docs/pictures/game.rec"
VIDEO="$BUILD_DIR/app/glix-video"

# A glix without glix-video beside it (a build without FFmpeg, a system without the package)
# says what it needs, and writes nothing.
mkdir "$WORK/alone" "$WORK/out"
cp "$GLIX" "$WORK/alone/glix"
env -u DISPLAY "$WORK/alone/glix" --replay "$GAME" --video "$WORK/out/game.mp4" </dev/null \
  >/dev/null 2>"$WORK/err"
status=$?
[ "$status" = 1 ] || fail "glix without glix-video exits $status"
grep -qx "glix: --video needs glix-video, which is not installed beside glix (no $WORK/alone/glix-video); on Debian it is the package glix-video" "$WORK/err" ||
  fail "glix without glix-video says '$(cat "$WORK/err")'"
[ -z "$(ls -A "$WORK/out")" ] || fail "glix without glix-video left $(ls "$WORK/out")"
if [ ! -x "$VIDEO" ]; then
  echo "built without glix-video (GLIX_VIDEO off): the export itself was not tried"
  finish
fi

# glix-video's own command line: its help, its version, a wrong one with the usage line.
"$VIDEO" --help >"$WORK/help" || fail "glix-video --help fails"
grep -q '^usage: glix-video \[OPTION\]\.\.\. RECORDING VIDEO$' "$WORK/help" ||
  fail "glix-video --help has no usage line: $(head -n 3 "$WORK/help")"
[ "$("$VIDEO" --version)" = "$("$GLIX" --version | sed 's/^glix /glix-video /')" ] ||
  fail "glix-video --version says '$("$VIDEO" --version)'"
"$VIDEO" "$GAME" 2>"$WORK/err"
status=$?
[ "$status" = 2 ] && [ "$(head -n 1 "$WORK/err")" = "glix-video: needs a RECORDING and the VIDEO to write" ] ||
  fail "glix-video without a VIDEO exits $status and says '$(cat "$WORK/err")'"

# run ARGS...: runs glix without a terminal or display; sets status and err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$GLIX" "$@" </dev/null >/dev/null 2>"$WORK/err"
  status=$?
  err=$(cat "$WORK/err")
}

# Nothing but what a test put there on purpose.
expect_folder() {
  local left
  left=$(cd "$WORK/out" && ls -A | tr '\n' ' ')
  [ "$left" = "$1" ] || fail "$2: the folder holds '$left', not '$1'"
}

run --replay "$GAME" --video "$WORK/out/game.mp4" --scale 1
[ "$status" = 0 ] || fail "the export exits $status: $err"
[ "$(wc -l <<<"$err")" = 1 ] && grep -Eq '^\[#{30}\] 100%  [0-9.]+x real time$' <<<"$err" ||
  fail "standard error of an export without a terminal is '$err', not the bar at 100 %"
[ "$(ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 "$WORK/out/game.mp4" | tr '\n' ' ')" = \
  "h264,640,400 aac " ] || fail "the video is not H.264 at 640x400 with AAC"
expect_folder "game.mp4 " "after an export"
rm "$WORK/out/game.mp4"

# Refused before anything is written: one line (and the usage for a wrong command line).
printf 'glix-recording 1\nwait-count-us 1000\nkey 300 +1\n' >"$WORK/bad.rec"
while IFS='|' read -r expected_status arguments message; do
  # shellcheck disable=SC2086
  eval "run $arguments"
  [ "$status" = "$expected_status" ] || fail "$arguments exits $status, not $expected_status"
  [ "$(head -n 1 <<<"$err")" = "$message" ] || fail "$arguments says '$err', not '$message'"
  expect_folder "" "$arguments"
done <<CASES
2|--replay "$GAME" --video "$WORK/out/game.avi"|glix: option '--video': needs a file name ending in .mp4, .webm or .gif, not '$WORK/out/game.avi'
2|--video "$WORK/out/game.mp4"|glix: option '--video' needs --replay FILE: it writes a recorded game
1|--replay "$WORK/bad.rec" --video "$WORK/out/game.mp4"|glix-video: $WORK/bad.rec: line 3: a key byte is a number from 0 to 255, not '300'
1|--replay "$WORK/none.rec" --video "$WORK/out/game.mp4"|glix-video: cannot read the recording $WORK/none.rec: No such file or directory
1|--replay "$GAME" --video "$WORK/out/no/such/game.mp4"|glix-video: cannot write $WORK/out/no/such/game.mp4: No such file or directory
CASES
run --replay "$GAME" --video "$WORK/out/no/such/game.webm"
[ "$(wc -l <<<"$err")" = 1 ] || fail "a refused path says more than one line: '$err'"

# A file already there is never written over unasked, as F12's pictures never are; --force
# replaces it.
echo "before" >"$WORK/out/game.mp4"
run --replay "$GAME" --video "$WORK/out/game.mp4"
[ "$status" = 1 ] && [ "$err" = "glix-video: cannot write $WORK/out/game.mp4: it is there already (--force writes over it)" ] ||
  fail "an export over a file exits $status and says '$err'"
[ "$(cat "$WORK/out/game.mp4")" = "before" ] || fail "an export without --force changed game.mp4"
run --replay "$GAME" --video "$WORK/out/game.mp4" --force --scale 1
[ "$status" = 0 ] && [ "$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$WORK/out/game.mp4" | head -n 1)" = h264 ] ||
  fail "--force did not replace game.mp4: $status '$err'"
run --replay "$GAME" --force
[ "$status" = 2 ] && [ "$(head -n 1 <<<"$err")" = "glix: option '--force' needs --video" ] ||
  fail "--force without --video exits $status and says '$err'"

# With --force, a file already there is replaced only once the new one is whole; an export
# interrupted by Ctrl+C (SIGINT) or SIGTERM leaves it as it was and nothing of its own. The
# signal comes once the export has begun its file, and an hour at the title takes seconds to
# export, so that it is still writing then: an export that had finished and renamed its file
# before the signal came has rightly replaced the one there.
printf 'glix-recording 1\nwait-count-us 1000\nend signal 15 +3600000\n' >"$WORK/hour.rec"
for signal in INT TERM; do
  echo "before" >"$WORK/out/game.mp4"
  env -u DISPLAY "$GLIX" --replay "$WORK/hour.rec" --video "$WORK/out/game.mp4" --force </dev/null \
    >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1000); do
    compgen -G "$WORK/out/.game.mp4.*" >/dev/null && break
    sleep 0.01
  done
  compgen -G "$WORK/out/.game.mp4.*" >/dev/null || fail "the export began no file in 10 s"
  kill -"$signal" "$pid"
  wait "$pid"
  status=$?
  [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal ended the export with $status"
  [ "$(cat "$WORK/out/game.mp4")" = "before" ] || fail "SIG$signal left game.mp4 changed"
  expect_folder "game.mp4 " "after SIG$signal"
done

finish
