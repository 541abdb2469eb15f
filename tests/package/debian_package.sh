# What a desktop and Debian get from this build: the files `cmake --install` puts in place,
# as the freedesktop validators judge them, and the .deb that cpack makes of them, as
# lintian judges it; then the game run from the package unpacked into a scratch root.
set -uo pipefail
BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream lintian:lintian \
  dpkg-shlibdeps:dpkg-dev file:file; do
  command -v "${tool%%:*}" >/dev/null || { echo "needs ${tool##*:} (apt-get install ${tool##*:})" >&2; exit 1; }
done
version=$("$BUILD_DIR/app/glix" --version | sed -n 's/^glix //p')
[ -n "$version" ] || { echo "glix --version gives no version" >&2; exit 1; }

# Installed as the freedesktop conventions say, and valid by their own tools.
prefix=$WORK/prefix
cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
desktop=$prefix/share/applications/glix.desktop
metainfo=$prefix/share/metainfo/io.github.glix.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects glix.desktop"
grep -qx 'Exec=glix --window' "$desktop" || fail "the desktop entry does not start the window"
[ -x "$prefix/games/glix" ] || fail "the desktop entry's glix is not installed in games/"
appstreamcli validate --no-net "$metainfo" >"$WORK/appstream" ||
  fail "appstreamcli rejects the metainfo: $(cat "$WORK/appstream")"
# The tree as a whole: the metainfo's launchable names the installed desktop entry.
appstreamcli validate-tree --no-net "$prefix" >"$WORK/appstream" ||
  fail "appstreamcli rejects the installed tree: $(cat "$WORK/appstream")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
for size in 48 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/glix.png
  file -b "$icon" | grep -q "^PNG image data, $size x $size," ||
    fail "the ${size}x${size} icon is $(file -b "$icon")"
done

# The package: its name, fields and files.
arch=$(dpkg --print-architecture)
cpack --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$WORK/cpack" >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
deb=$WORK/cpack/glix_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$WORK/cpack" >&2; echo "cpack made no $(basename "$deb")" >&2; exit 1; }
while IFS='|' read -r field expected; do
  actual=$(dpkg-deb -f "$deb" "$field")
  [[ "$actual" =~ $expected ]] || fail "the package's $field is '$actual'"
done <<CASES
Package|^glix$
Version|^${version//./\\.}$
Architecture|^$arch$
Section|^games$
Maintainer|^[^<]+ <[^@>]+@[^>]+>$
Depends|(^|, )libsdl2-2\.0-0( |,|$)
Depends|(^|, )libc6( |,|$)
CASES
# The window's font comes in the package: nothing that asks questions at install.
dpkg-deb -f "$deb" Depends | grep -q "console-data" && fail "the package still depends on console-data"
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$WORK/contents"
for path in usr/games/glix usr/share/man/man6/glix.6.gz usr/share/applications/glix.desktop \
  usr/share/metainfo/io.github.glix.metainfo.xml usr/share/doc/glix/copyright \
  usr/share/doc/glix/changelog.gz usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/glix.png \
  usr/share/games/glix/default8x16.psf.gz; do
  grep -qx "\./$path" "$WORK/contents" || fail "the package has no /$path"
done

# lintian's errors fail the package; its warnings and notes are shown for the log.
lintian --fail-on error "$deb" 2>/dev/null >"$WORK/lintian"
status=$?
cat "$WORK/lintian"
[ "$status" = 0 ] || fail "lintian finds errors in the package (status $status)"

# Unpacked into a scratch root, the packaged game runs, and its papers read.
root=$WORK/root
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
glix=$root/usr/games/glix
[ "$("$glix" --version </dev/null)" = "glix $version" ] || fail "the packaged glix --version says '$("$glix" --version)'"
"$glix" --help </dev/null >"$WORK/help" || fail "the packaged glix --help fails"
grep -q '^usage: glix \[OPTION\]\.\.\.' "$WORK/help" || fail "the packaged glix --help has no usage line"
zcat "$root/usr/share/man/man6/glix.6.gz" | grep -q "^\.TH GLIX 6 .*\"glix $version\"" ||
  fail "the packaged manual page is not the one of glix $version"
# The manual's sections that point beyond the game itself, and the short options.
for section in FILES "SEE ALSO" BUGS; do
  zcat "$root/usr/share/man/man6/glix.6.gz" | grep -qx "\.SH $section" ||
    fail "the manual page has no $section section"
done
zcat "$root/usr/share/man/man6/glix.6.gz" | grep -q '^\.BR \\-h ", " \\-\\-help$' ||
  fail "the manual page does not name -h"
zcat "$root/usr/share/doc/glix/changelog.gz" | head -n 1 | grep -q "^glix ($version) " ||
  fail "the packaged changelog does not begin with $version"
# The font where the program looks for it from its own folder, the same as console-data's,
# and named in the copyright file.
shipped=$root/usr/games/../share/games/glix/default8x16.psf.gz
cmp -s "$shipped" "$(dirname "$0")/../../data/default8x16.psf.gz" ||
  fail "the packaged font is not beside the program as it looks for it"
grep -q "^Files: data/default8x16.psf.gz" "$root/usr/share/doc/glix/copyright" ||
  fail "the copyright file has no stanza for the font"

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
