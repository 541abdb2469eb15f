# Debian packages GLIX needs, and a helper that installs the missing ones.
# Sourced by the play and test scripts.

# console-data: a glix run from its build folder (./scripts/play's), glix-sim and the tests read
# its default8x16 font; the package ships its own copy (data/) and does not depend on it.
# FFmpeg's libraries write replays as videos (glix --video).
GLIX_BUILD_PACKAGES="g++ cmake make pkg-config libsdl2-dev zlib1g-dev libpng-dev console-data libavformat-dev libavcodec-dev libswscale-dev libswresample-dev"
# scripts/deb: dpkg-shlibdeps finds the package's dependencies (cpack picks the programs for it
# with file), dpkg-buildflags gives Debian's compiler flags.
GLIX_PACKAGE_PACKAGES="dpkg-dev file"
# The browser build: Emscripten, the acorn parser it runs on node, and Chromium for its tests.
GLIX_WEB_PACKAGES="emscripten node-acorn python3 brotli"
# Debian's nodejs comes without npm, which is a package of its own; other builds of node bring it.
GLIX_WEB_TEST_PACKAGES="chromium firefox-esr nodejs"
command -v npm >/dev/null || GLIX_WEB_TEST_PACKAGES="$GLIX_WEB_TEST_PACKAGES npm"
GLIX_TEST_PACKAGES="$GLIX_PACKAGE_PACKAGES ffmpeg desktop-file-utils appstream lintian libgtest-dev libbenchmark-dev tmux xvfb xdotool x11-utils imagemagick python3 clang libclang-rt-14-dev clang-format"

# ensure_packages PKG...: installs what is missing when run as root; otherwise prints the one
# apt-get line that is needed and fails.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing ${missing[*]} ..." >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2 && apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  else
    echo "GLIX needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}
