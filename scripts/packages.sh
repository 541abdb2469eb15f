# Debian packages GLIX needs, and a helper that installs the missing ones.
# Sourced by the play and test scripts.

# console-data: a glix run from its build folder (./scripts/play's), glix-sim and the tests read
# its default8x16 font; the package ships its own copy (data/) and does not depend on it.
# FFmpeg's libraries write replays as videos (glix --video).
# glix-server, the board's host: libmicrohttpd serves HTTP, SQLite or PostgreSQL keep the board,
# OpenSSL's libcrypto gives SHA-256, nlohmann-json reads and writes JSON; glix --post and
# --board call a board with libcurl.
GLIX_BUILD_PACKAGES="g++ cmake make pkg-config libsdl2-dev zlib1g-dev libpng-dev console-data libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libmicrohttpd-dev libsqlite3-dev libpq-dev libssl-dev nlohmann-json3-dev libcurl4-openssl-dev"
# scripts/deb: dpkg-buildpackage and debhelper build the packages from debian/, whose
# Build-Depends are the build's packages and, for the unit tests run at build time, GoogleTest
# and FFmpeg's programs.
GLIX_PACKAGE_PACKAGES="dpkg-dev debhelper pkgconf libavutil-dev libgtest-dev ffmpeg file"
# The browser build: Emscripten, the acorn parser it runs on node, terser and esbuild to
# shorten the site's scripts and style sheet, zopfli and brotli to compress it ahead, and
# Chromium for its tests.
GLIX_WEB_PACKAGES="emscripten node-acorn terser esbuild python3 zopfli brotli"
# Debian's nodejs comes without npm, which is a package of its own; other builds of node bring it.
GLIX_WEB_TEST_PACKAGES="chromium firefox-esr webkit2gtk-driver xvfb nodejs"
command -v npm >/dev/null || GLIX_WEB_TEST_PACKAGES="$GLIX_WEB_TEST_PACKAGES npm"
# The board's tests start a PostgreSQL cluster of their own, load the server with wrk and read
# what it stored with sqlite3.
GLIX_TEST_PACKAGES="$GLIX_PACKAGE_PACKAGES postgresql wrk sqlite3 ffmpeg desktop-file-utils appstream lintian man-db curl systemd libgtest-dev libbenchmark-dev tmux xvfb xdotool x11-utils imagemagick python3 clang libclang-rt-14-dev clang-format"

# apt_waiting_for_lock ARG...: apt-get ARG..., waiting up to 15 minutes while another package
# manager (another apt run, unattended-upgrades) holds its lock rather than failing at once.
# dpkg's lock has apt's own timeout; the package lists' lock has none, so a run that finds it
# taken is tried again.
apt_waiting_for_lock() {
  local waited=0 status errors
  errors=$(mktemp)
  while :; do
    apt-get -o DPkg::Lock::Timeout=900 "$@" 2>"$errors" && status=0 || status=$?
    if [ "$status" -ne 0 ] && grep -q "Could not get lock" "$errors" && [ "$waited" -lt 900 ]; then
      [ "$waited" -eq 0 ] && echo "Waiting for another package manager to finish ..." >&2
      sleep 5
      waited=$((waited + 5))
      continue
    fi
    cat "$errors" >&2
    rm -f "$errors"
    return "$status"
  done
}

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
    apt_waiting_for_lock update -qq >&2 &&
      apt_waiting_for_lock install -y -qq --no-install-recommends "${missing[@]}" >&2
  else
    echo "GLIX needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}
