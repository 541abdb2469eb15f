# The ways of building that the scripts and the README name, each in a scratch folder of its
# own from this source tree: a Release build without FFmpeg (-DGLIX_VIDEO=OFF) is free of
# warnings, links no FFmpeg library, names glix-video for --video and installs whole, and so
# does the program alone as ./scripts/play builds it; a fuzz build asked for by -DGLIX_FUZZ=ON
# alone builds its tools and fuzz targets, and a compiler that cannot is refused by name.
set -uo pipefail
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
JOBS=${GLIX_BUILD_JOBS:-6}
FAILURES=0
fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

# installs_whole BUILD WHAT: `cmake --install` of BUILD puts every file of the game in place.
installs_whole() {
  local prefix=$WORK/prefix-$(basename "$1") path
  if cmake --install "$1" --prefix "$prefix" >"$WORK/install.log" 2>&1; then
    for path in games/glix share/man/man6/glix.6.gz share/doc/glix/changelog.gz \
      share/games/glix/default8x16.psf.gz; do
      [ -f "$prefix/$path" ] || fail "cmake --install of $2 put no $path in place"
    done
    for path in glix-speaker.so glix-window.so glix-picture.so glix-board.so; do
      compgen -G "$prefix/lib*/glix/$path" >/dev/null ||
        fail "cmake --install of $2 put no lib/glix/$path in place"
    done
    # The installed glix finds its modules relative to itself: the board's is loaded, and
    # only the board (nothing listens at port 9 here) is missing.
    "$prefix/games/glix" --board http://127.0.0.1:9 </dev/null >"$WORK/board.out" 2>&1
    grep -q "^glix: cannot reach the board at http://127.0.0.1:9: " "$WORK/board.out" &&
      ! grep -q "not installed" "$WORK/board.out" ||
      fail "the glix installed from $2 does not find its board's module: $(cat "$WORK/board.out")"
  else
    fail "cmake --install of $2 fails: $(tail -n 3 "$WORK/install.log")"
  fi
}

# Release without FFmpeg: no warning, not a library of FFmpeg's even looked for, glix and
# glix-sim built all the same, each saying what it cannot do.
release=$WORK/release
if cmake -S "$SOURCE" -B "$release" -DCMAKE_BUILD_TYPE=Release -DGLIX_TESTS=OFF \
  -DGLIX_BENCHMARKS=OFF -DGLIX_VIDEO=OFF >"$WORK/release.log" 2>&1 &&
  cmake --build "$release" --target glix glix-sim -j "$JOBS" >>"$WORK/release.log" 2>&1; then
  grep -q "warning:" "$WORK/release.log" &&
    fail "the Release build warns: $(grep -m 3 "warning:" "$WORK/release.log")"
  grep -qi "libav" "$release/CMakeCache.txt" && fail "-DGLIX_VIDEO=OFF still looks for FFmpeg"
  for program in app/glix tools/glix-sim; do
    needed=$(readelf -d "$release/$program" | grep -i 'NEEDED.*\(libav\|libsw\)')
    [ -z "$needed" ] || fail "$program built without video links $needed"
  done
  [ -e "$release/app/glix-video" ] && fail "-DGLIX_VIDEO=OFF builds glix-video"
  "$release/app/glix" --replay "$SOURCE/docs/pictures/game.rec" --video "$WORK/game.mp4" \
    </dev/null 2>"$WORK/video.err"
  grep -q "^glix: --video needs glix-video, which is not installed" "$WORK/video.err" ||
    fail "glix without video export says '$(cat "$WORK/video.err")'"
  printf 'video %s\n' "$WORK/game.gif" | "$release/tools/glix-sim" >"$WORK/sim.out" 2>&1
  grep -q "cannot write $WORK/game.gif: this glix-sim was built without video export" \
    "$WORK/sim.out" || fail "glix-sim without video export says '$(cat "$WORK/sim.out")'"
  ls "$WORK"/game.* >/dev/null 2>&1 && fail "a build without video export wrote a video"
  installs_whole "$release" "a build without FFmpeg"
  # The program alone as ./scripts/play builds it, FFmpeg or not: glix-video, not built,
  # is not needed to install.
  if cmake -S "$SOURCE" -B "$release" -DGLIX_VIDEO=ON >>"$WORK/release.log" 2>&1 &&
    cmake --build "$release" --target glix -j "$JOBS" >>"$WORK/release.log" 2>&1; then
    installs_whole "$release" "a build of glix alone"
  else
    fail "the Release build of glix alone fails: $(tail -n 3 "$WORK/release.log")"
  fi
else
  tail -n 30 "$WORK/release.log" >&2
  fail "the Release build without FFmpeg fails"
fi

# -DGLIX_FUZZ=ON and nothing else: the tools and the fuzz targets link.
if command -v clang++ >/dev/null; then
  fuzz=$WORK/fuzz
  if CXX=clang++ cmake -S "$SOURCE" -B "$fuzz" -DGLIX_FUZZ=ON >"$WORK/fuzz.log" 2>&1 &&
    cmake --build "$fuzz" --target glix-sim fuzz_console -j "$JOBS" >>"$WORK/fuzz.log" 2>&1; then
    "$fuzz/fuzz/fuzz_console" -runs=100 >"$WORK/fuzz-run.log" 2>&1 ||
      fail "the fuzz target does not run: $(tail -n 3 "$WORK/fuzz-run.log")"
  else
    fail "-DGLIX_FUZZ=ON alone does not build: $(grep -m 3 -E "error:|undefined reference" "$WORK/fuzz.log")"
  fi
else
  echo "clang++ is not installed: the fuzz build was not tried"
fi
# Another compiler is refused at once, with the option that goes with the fuzz build.
if CXX=g++ cmake -S "$SOURCE" -B "$WORK/fuzz-gcc" -DGLIX_FUZZ=ON >"$WORK/gcc.log" 2>&1; then
  fail "-DGLIX_FUZZ=ON with g++ is not refused"
else
  grep -q "GLIX_FUZZ needs clang: configure with CXX=clang++" "$WORK/gcc.log" ||
    fail "-DGLIX_FUZZ=ON with g++ fails without saying why: $(grep -m 3 -i error "$WORK/gcc.log")"
fi

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
