# glix --replay FILE --video OUT as a user runs it: a video of the game kept in the tree with
# a progress bar, and the ways it is refused, each with one line, its exit status and no
# file left behind, nor one half-written when the export is interrupted.
source "$(dirname "$0")/e2e_setup.bash"
TREE=$(cd "$(dirname "$0")/../.." && pwd)
GAME="$TREE/docs/pictures/game.rec"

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

mkdir "$WORK/out"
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
1|--replay "$WORK/bad.rec" --video "$WORK/out/game.mp4"|glix: $WORK/bad.rec: line 3: a key byte is a number from 0 to 255, not '300'
1|--replay "$WORK/none.rec" --video "$WORK/out/game.mp4"|glix: cannot read the recording $WORK/none.rec: No such file or directory
1|--replay "$GAME" --video "$WORK/out/no/such/game.mp4"|glix: cannot write $WORK/out/no/such/game.mp4: No such file or directory
CASES
run --replay "$GAME" --video "$WORK/out/no/such/game.webm"
[ "$(wc -l <<<"$err")" = 1 ] || fail "a refused path says more than one line: '$err'"

# A file already there is replaced only once the new one is whole; an export interrupted
# by Ctrl+C (SIGINT) or SIGTERM leaves it as it was and nothing of its own.
for signal in INT TERM; do
  echo "before" >"$WORK/out/game.mp4"
  env -u DISPLAY "$GLIX" --replay "$GAME" --video "$WORK/out/game.mp4" --scale 4 </dev/null \
    >/dev/null 2>&1 &
  pid=$!
  sleep 0.5
  kill -"$signal" "$pid"
  wait "$pid"
  status=$?
  [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal ended the export with $status"
  [ "$(cat "$WORK/out/game.mp4")" = "before" ] || fail "SIG$signal left game.mp4 changed"
  expect_folder "game.mp4 " "after SIG$signal"
done

finish
