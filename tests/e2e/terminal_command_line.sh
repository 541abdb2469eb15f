# The command line of glix: --help and --version, a wrong option or argument, a standard
# input or output that is not a terminal, and where cmake --install puts the game.
source "$(dirname "$0")/e2e_setup.bash" "$1"

# run ARGS...: runs glix without a terminal; sets status, out and err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$GLIX" "$@" </dev/null >"$WORK/out" 2>"$WORK/err"
  status=$?
  out=$(cat "$WORK/out")
  err=$(cat "$WORK/err")
}

# The short names do as the long ones, as other programs' do.
for help in --help -h; do
  run $help
  [ "$status" = 0 ] || fail "$help exits $status"
  # First what the program is, then how to call it.
  [ "$(head -n 1 <<<"$out")" = "GLIX: a text-mode game; steer a worm through eleven walled rooms." ] ||
    fail "$help starts with '$(head -n 1 <<<"$out")'"
  [ "$(sed -n 2p <<<"$out")" = "usage: glix [OPTION]..." ] || fail "$help's usage line is '$(sed -n 2p <<<"$out")'"
  for topic in "arrow keys" "keypad" "Q quits" "SIGTERM" "Ctrl+C ends" "Ctrl+Z suspends" \
    "either case" "-v, --version" "-h, --help" "--window" "--terminal" "--mute" "--volume N" \
    "--scale N" "--font FILE"; do
    grep -q -- "$topic" <<<"$out" || fail "$help says nothing of '$topic'"
  done
done

for version in --version -v; do
  run $version
  [ "$status" = 0 ] && grep -qx "glix [0-9]*\.[0-9]*\.[0-9]*" <<<"$out" || fail "$version gives $status '$out'"
done

# Wrong command lines: one line of error and the usage, exit 2, no byte for a terminal.
while IFS='|' read -r arguments message; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" = 2 ] || fail "'$arguments' exits $status"
  [ "$err" = "glix: $message"$'\n'"usage: glix [OPTION]...  (glix --help lists the options)" ] || fail "'$arguments' says '$err'"
  [ -z "$out" ] || fail "'$arguments' writes to standard output"
done <<'CASES'
--bogus|unknown option '--bogus'
--help=yes|option '--help' takes no value
play|unexpected argument 'play'
-x|unknown option '-x'
-h=yes|option '-h' takes no value
--volume 101|option '--volume': needs a whole number from 0 to 100, not '101'
--volume|option '--volume' needs a value N
--scale 0|option '--scale': needs a whole number from 1 to 16, not '0'
--wait-count-us 9223372036854775807|option '--wait-count-us': needs a whole number of microseconds from 1 to 100000, not '9223372036854775807'
--window --terminal|option '--terminal': cannot be given with --window
--record|option '--record' needs a value FILE
--record a.rec --replay b.rec|option '--replay': cannot be given with --record
--replay b.rec --wait-count-us 500|option '--wait-count-us': cannot be given with --replay
--wait-count-us 500 --replay b.rec|option '--replay': cannot be given with --wait-count-us
--replay b.rec --speed 3|option '--speed': needs 1, 2, 4 or 8, not '3'
--speed 2|option '--speed' needs --replay
CASES
grep -q $'\e' "$WORK/err" && fail "a wrong option wrote escape sequences"

# Control bytes in an option's value or a file's name reach standard error escaped, as a bad
# recording's bytes do, never as bytes a terminal would act on.
escape=$'\e[2J'
run --volume "$escape"
[ "$err" = "glix: option '--volume': needs a whole number from 0 to 100, not '\x1b[2J'"$'\n'"usage: glix [OPTION]...  (glix --help lists the options)" ] ||
  fail "a control byte in an option's value: '$err'"
run "$escape"
[ "$(head -n 1 <<<"$err")" = "glix: unexpected argument '\x1b[2J'" ] || fail "a control byte in an argument: '$err'"
run --replay "$WORK/$escape.rec" --video "$WORK/out.mp4"
[ "$status" = 1 ] && [ "$err" = "glix-video: cannot read the recording '$WORK/\x1b[2J.rec': No such file or directory" ] ||
  fail "a control byte in a file name: $status '$err'"

# No terminal and no display: glix says so and exits 1.
# Numbers follow one rule: leading zeros are taken in every option.
for arguments in "" "--terminal" "--mute" "--volume 000050 --scale 016 --wait-count-us 0100000"; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" = 1 ] || fail "without a terminal, glix $arguments exits $status"
  grep -q "must be a terminal" <<<"$err" || fail "without a terminal, glix $arguments says '$err'"
done

# A display named but not answering (a stale DISPLAY over SSH) is no display: SDL's
# invisible offscreen window must not stand in for it. glix then plays in the terminal,
# or says what it lacks, in its own words only, and exits 1.
dead=90
while [ -e "/tmp/.X11-unix/X$dead" ] && [ "$dead" -lt 99 ]; do dead=$((dead + 1)); done
while IFS='|' read -r arguments message; do
  # shellcheck disable=SC2086
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$dead" timeout 20 "$GLIX" $arguments \
    </dev/null >"$WORK/out" 2>"$WORK/err"
  status=$?
  err=$(cat "$WORK/err")
  [ "$status" = 1 ] || fail "with a dead display, glix $arguments exits $status"
  [ "$err" = "$message" ] || fail "with a dead display, glix $arguments says '$err'"
done <<'CASES'
|glix: standard input and output must be a terminal (or use --window)
--window|glix: cannot open a window: no display answers
CASES

# A bad file is named before the terminal is asked for.
run --replay "$WORK/no-such.glixrec"
[ "$status" = 1 ] || fail "a missing recording without a terminal exits $status"
grep -q "no-such.glixrec" <<<"$err" || fail "a missing recording without a terminal says '$err'"

# Installed where a system keeps its games and their manual pages.
cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >/dev/null || fail "cmake --install failed"
[ -x "$WORK/prefix/games/glix" ] || fail "glix is not installed in games/"
[ -f "$WORK/prefix/share/man/man6/glix.6.gz" ] || fail "the man page is not installed in man6/"
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$WORK/prefix/share/man/man6/glix.6.gz" 2>/dev/null | grep -q "SIGTERM" ||
    fail "the man page does not say how to leave mid-game"
  MANWIDTH=80 man -l "$WORK/prefix/share/man/man6/glix.6.gz" 2>/dev/null | grep -q "Ctrl+C" ||
    fail "the man page does not name the terminal's own keys"
fi

finish
