# The Debian packages as Debian builds and judges them. scripts/deb builds the source package
# and the binary ones from debian/, running the unit tests at build time; lintian at
# --pedantic finds nothing on either (each override says why it is one); the source package
# built again from its .dsc, in another folder, later, in another time zone, under another
# umask and without the tests, gives every .deb byte for byte. Then the packages' fields and
# files, the freedesktop validators and man on what they install, and the packages unpacked
# into a scratch root, where each program says its --help and a recorded game replays: as a
# video through glix --video, checked through glix-sim, and proven by glix-server for its
# board; and the server's systemd unit as systemd reads it.
#
# Cost: two builds of the whole program (the first with the unit tests), each on
# GLIX_BUILD_JOBS cores (6 by default); compiled afresh, not from a compiler cache, so that
# the two are two builds. The whole test took 3.6 minutes on two cores (taskset -c 5,6,
# GLIX_BUILD_JOBS=2), 1.6 on six.
set -uo pipefail
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export GLIX_BUILD_JOBS=${GLIX_BUILD_JOBS:-6} CCACHE_DISABLE=1
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
FAILURES=0
fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}
for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream lintian:lintian \
  dpkg-buildpackage:dpkg-dev dh:debhelper man:man-db file:file curl:curl \
  systemd-analyze:systemd; do
  command -v "${tool%%:*}" >/dev/null || { echo "needs ${tool##*:} (apt-get install ${tool##*:})" >&2; exit 1; }
done
version=$(cd "$SOURCE" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
packages=(glix glix-video glix-sim glix-server)

# The first build, as a user makes it: quiet, the packages' paths and nothing else.
first=$WORK/first
"$SOURCE/scripts/deb" "$first" >"$WORK/deb.out" 2>"$WORK/deb.err" ||
  { cat "$WORK/deb.err" >&2; echo "scripts/deb fails" >&2; exit 1; }
[ -s "$WORK/deb.err" ] && fail "scripts/deb says more than the packages: $(head -n 5 "$WORK/deb.err")"
grep -v "^$first/[a-z0-9-]*_${version//./\\.}\(\.dsc\|_$arch\.deb\)$" "$WORK/deb.out" &&
  fail "scripts/deb prints more than the packages' paths"
grep -q "unit *= .*sec\*proc" "$first/build.log" || fail "the build did not run the unit tests"
for package in "${packages[@]}"; do
  [ -f "$first/${package}_${version}_$arch.deb" ] || fail "scripts/deb made no $package package"
done

# lintian on the source and the binaries: not a tag, down to the pedantic ones.
lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic \
  "$first/glix_${version}_$arch.changes" >"$WORK/lintian" 2>&1
status=$?
grep -v "^running with root privileges" "$WORK/lintian"
[ "$status" = 0 ] || fail "lintian finds tags in the packages (status $status)"
for overrides in "$SOURCE"/debian/*.lintian-overrides; do
  [ -e "$overrides" ] || continue
  awk '/^#/ { said = 1; next } /^[^#]/ && !said { bad = 1 } /^$/ { said = 0 } END { exit bad }' \
    "$overrides" || fail "$(basename "$overrides") has an override that no comment explains"
done

# Again from the source package, elsewhere, later, in another zone and umask, without tests.
second=$WORK/second/somewhere-else
mkdir -p "$second"
dpkg-source -x "$first/glix_$version.dsc" "$second/glix" >"$WORK/second.log" 2>&1 ||
  fail "the source package does not unpack: $(tail -n 3 "$WORK/second.log")"
(cd "$second/glix" && umask 077 &&
  TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS="nocheck parallel=$GLIX_BUILD_JOBS" \
    dpkg-buildpackage -b -us -uc) >>"$WORK/second.log" 2>&1 ||
  { tail -n 30 "$WORK/second.log" >&2; fail "the source package does not build again"; }
for deb in "$first"/*_"$version"_"$arch".deb; do
  again=$second/$(basename "$deb")
  if [ ! -f "$again" ]; then
    fail "the second build made no $(basename "$deb")"
  elif ! cmp -s "$deb" "$again"; then
    fail "$(basename "$deb") differs between two builds: $(diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$again") | head -n 5)"
  fi
done

# The packages' fields: the game pulls in SDL and no FFmpeg; the video export does, beside
# the very same game.
while IFS='|' read -r package field expected; do
  actual=$(dpkg-deb -f "$first/${package}_${version}_$arch.deb" "$field")
  [[ "$actual" =~ $expected ]] || fail "$package's $field is '$actual', not like '$expected'"
done <<CASES
glix|Section|^games$
glix|Maintainer|^[^<]+ <[^@>]+@[^>]+>$
glix|Depends|(^|, )libsdl2-2\.0-0( |,|$)
glix|Suggests|^glix-video$
glix-video|Depends|(^|, )glix \(= ${version//./\\.}\)(,|$)
glix-video|Depends|(^|, )libavcodec[0-9]+ 
glix-sim|Depends|(^|, )glix \(= ${version//./\\.}\)(,|$)
glix-server|Section|^net$
glix-server|Suggests|^postgresql$
CASES
dpkg-deb -f "$first/glix_${version}_$arch.deb" Depends | grep -Eq "lib(av|sw)" &&
  fail "the game's package depends on FFmpeg's libraries"
dpkg-deb -f "$first/glix-server_${version}_$arch.deb" Depends | grep -Eq "lib(av|sw|sdl)" &&
  fail "the server's package depends on FFmpeg's or SDL's libraries"

# Unpacked into a scratch root: the files where Debian and the freedesktop conventions want
# them, as their validators and man judge them.
root=$WORK/root
for package in "${packages[@]}"; do
  dpkg -x "$first/${package}_${version}_$arch.deb" "$root" || fail "dpkg -x $package failed"
done
for path in usr/games/glix usr/games/glix-video usr/games/glix-sim \
  usr/share/man/man6/{glix,glix-video,glix-sim}.6.gz usr/share/doc/glix/copyright \
  usr/share/doc/glix/changelog.gz usr/share/games/glix/default8x16.psf.gz \
  usr/share/applications/io.github.glix.desktop usr/share/metainfo/io.github.glix.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/glix.svg usr/bin/glix-server \
  lib/systemd/system/glix-server.service; do
  [ -f "$root/$path" ] || fail "the packages install no /$path"
done
# glix's modules in its private folder, and the libraries only they need named by glix itself
# no more.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for module in glix-speaker.so glix-window.so glix-picture.so glix-board.so; do
  [ -f "$root/usr/lib/$multiarch/glix/$module" ] || fail "the packages install no /usr/lib/$multiarch/glix/$module"
done
readelf -d "$root/usr/games/glix" | grep -Ei 'NEEDED.*(sdl|curl|png|x11)' &&
  fail "the packaged glix itself links what only its modules need"
desktop=$root/usr/share/applications/io.github.glix.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
grep -qx 'Exec=/usr/games/glix --window' "$desktop" || fail "the desktop entry's Exec is not /usr/games/glix"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/io.github.glix.metainfo.xml" \
  >"$WORK/appstream" 2>&1 || fail "appstreamcli rejects the metainfo: $(cat "$WORK/appstream")"
appstreamcli validate-tree --pedantic --no-net "$root" >"$WORK/appstream" 2>&1 ||
  fail "appstreamcli rejects the installed tree: $(cat "$WORK/appstream")"
release_date=$(date -u -d "@$(cd "$SOURCE" && dpkg-parsechangelog -S Timestamp)" +%F)
grep -q "<release version=\"$version\" date=\"$release_date\"" "$root/usr/share/metainfo/io.github.glix.metainfo.xml" ||
  fail "the metainfo has no release $version of $release_date, as debian/changelog says"
for size in 16 32 48 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/glix.png
  file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "the ${size}x${size} icon is $(file -b "$icon")"
done
for manual in "$root"/usr/share/man/man*/glix*.gz; do
  page=$(basename "$manual" .gz)
  page=${page%.*}
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $page.6: $warnings"
  zcat "$manual" | grep -Eq "^\.TH [A-Z\\-]+ [0-9] \"$release_date\" \"glix $version\"" ||
    fail "$page.6 does not carry the release's date and version: $(zcat "$manual" | head -n 1)"
  for section in ENVIRONMENT FILES "SEE ALSO" AUTHOR COPYRIGHT; do
    zcat "$manual" | grep -qx "\.SH $section" || fail "$page.6 has no $section section"
  done
done
zcat "$root/usr/share/doc/glix/changelog.gz" | cmp -s - "$SOURCE/debian/changelog" ||
  fail "the installed changelog is not debian/changelog"
grep -q "^Files: data/default8x16.psf.gz" "$root/usr/share/doc/glix/copyright" ||
  fail "the copyright file has no stanza for the font"

# Each program runs from there: its help and version, and a recorded game replayed.
bin=$root/usr/games
for program in "$bin"/glix "$bin"/glix-video "$bin"/glix-sim "$root"/usr/bin/glix-server; do
  name=$(basename "$program")
  "$program" --help </dev/null >"$WORK/help" 2>&1 || fail "the packaged $name --help fails"
  grep -q "^usage: $name " "$WORK/help" || fail "the packaged $name --help has no usage line"
  [ "$name" = glix-sim ] && continue  # a test tool, without a version of its own
  [ "$("$program" --version </dev/null)" = "$name $version" ] ||
    fail "the packaged $name --version says '$("$program" --version)'"
done
game=$SOURCE/docs/pictures/game.rec
env -u DISPLAY -u WAYLAND_DISPLAY "$bin/glix" --replay "$game" --video "$WORK/game.gif" \
  </dev/null >/dev/null 2>"$WORK/video.err" || fail "the packaged glix --video fails: $(cat "$WORK/video.err")"
file -b "$WORK/game.gif" | grep -q "^GIF image data" || fail "the packaged glix --video wrote no GIF"
printf 'replay %s\nrun 3600000\n' "$game" | "$bin/glix-sim" >"$WORK/sim.out" 2>&1 ||
  fail "the packaged glix-sim does not replay the game: $(tail -n 3 "$WORK/sim.out")"
grep -qx ended "$WORK/sim.out" || fail "the packaged glix-sim's replay did not end the game"
# The server on a free port of this machine, with a board of its own: the game posted is
# proven by replaying it, and stands on the board.
"$root/usr/bin/glix-server" --port 0 --database "$WORK/board.sqlite" >"$WORK/server.out" 2>&1 &
server=$!
for _ in $(seq 100); do
  grep -q "^glix-server: serving" "$WORK/server.out" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
url=$(sed -n 's|^glix-server: serving \(http://[^ ]*\) .*|\1|p' "$WORK/server.out")
if [ -z "$url" ]; then
  fail "the packaged glix-server does not serve: $(cat "$WORK/server.out")"
else
  answer=$(curl -s -w ' %{http_code}' -H 'Content-Type: text/plain' --data-binary "@$game" \
    "${url}api/games?name=Packaged")
  [[ "$answer" == *'"ended":"quit"'*' 201' ]] ||
    fail "the packaged glix-server does not prove the game: $answer"
  curl -s "${url}api/board" | grep -q '"name":"Packaged"' ||
    fail "the packaged glix-server's board does not show the game"
  # The packaged glix finds its board module in the scratch root, relative to itself.
  "$bin/glix" --board "$url" </dev/null >"$WORK/board.out" 2>&1 ||
    fail "the packaged glix --board fails: $(cat "$WORK/board.out")"
  grep -q "Packaged" "$WORK/board.out" || fail "the packaged glix --board does not list the game"
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
# The unit as systemd reads it, run from the scratch root; and the sandbox it promises.
unit=$root/lib/systemd/system/glix-server.service
sed "s|/usr/bin/glix-server|$root/usr/bin/glix-server|" "$unit" >"$WORK/glix-server.service"
MANPATH=$root/usr/share/man systemd-analyze verify "$WORK/glix-server.service" >"$WORK/verify" 2>&1 ||
  fail "systemd-analyze rejects the unit: $(cat "$WORK/verify")"
for setting in DynamicUser=yes StateDirectory=glix-server ProtectSystem=strict ProtectHome=yes \
  PrivateTmp=yes NoNewPrivileges=yes CapabilityBoundingSet=; do
  grep -qx "$setting" "$unit" || fail "the unit has no $setting"
done

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
