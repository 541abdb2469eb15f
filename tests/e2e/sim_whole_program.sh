#!/usr/bin/env bash
# A whole program run in the simulator, driven as a player would: the title, both choices,
# a game that nothing steers (so it is lost), the game-over screen, a second game, and "Q".
set -euo pipefail
output=""
fail() {
  echo "FAIL: $1" >&2
  printf '%s\n' "$output" >&2
  exit 1
}
source "$(dirname "$0")/e2e_setup.bash" "$1"
sim="$SIM"

output=$("$sim" <<'SCRIPT'
until Easy (1)    Difficult (2)
key 1
until (J)oystick OR (K)eyboard
key k
until GET READY !
until or <Q> to quit
screen
key space
until Welcome to
until Easy (1)    Difficult (2)
key 2
until (J)oystick OR (K)eyboard
key shift+k shift+j j
until or <Q> to quit
# lower-case q is ignored: the prompt is still there
key shift+q
run 200
until or <Q> to quit
state
key q
run 5000
SCRIPT
) || fail "glix-sim exited with status $?"

# The game-over picture after its scroll, as the first `screen` printed it.
first_screen=$(printf '%s\n' "$output" | head -n 25)
expect_row() {
  local row=$1 text=$2
  local shown
  shown=$(printf '%s\n' "$first_screen" | sed -n "${row}p")
  [[ "$shown" == "$text" ]] || fail "row $row shows '$shown', not '$text'"
}
expect_row 5 '                 GLIX                   '
expect_row 9 '           YOUR SCORE  0                '
expect_row 13 '           HIGH SCORE  0                '
expect_row 17 '        YOUR NEW RANK IS ZERO.          '
expect_row 22 'Press the <space bar> to play again,    '
expect_row 23 'or <Q> to quit                          '
expect_row 24 '                                        '

# The second game asked again: difficult skill and the joystick; the crawl is fast now.
grep -qx 'minStepDelay 20' <<<"$output" || fail "the second game's skill was not taken"
grep -qx 'controlMode 1' <<<"$output" || fail "the second game's controls were not taken"
grep -qx 'crawlDelay 50' <<<"$output" || fail "the crawl did not speed up"
[[ "$(printf '%s\n' "$output" | tail -n 1)" == "ended" ]] || fail "the program did not end on Q"
# The wait count takes the same numbers as glix's; one too long for the clock is refused.
refused=$("$sim" --wait-count-us 9223372036854775807 </dev/null 2>&1) && fail "a huge wait count was taken"
[[ "$(head -n 1 <<<"$refused")" == "glix-sim: option '--wait-count-us': needs a whole number of microseconds from 1 to 100000, not '9223372036854775807'" ]] ||
  fail "a huge wait count gives '$refused'"
# A bad line is refused before anything runs, with its number, on standard error.
status=0
output=$(printf '# fine\n\nfly 3\n' | "$sim" 2>&1) || status=$?
[[ $status -eq 2 ]] || fail "a bad script line gave exit status $status"
[[ "$output" == "glix-sim: line 3: unknown command 'fly'" ]] || fail "a bad script line was not reported"
echo "whole program: passed"
