#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks its control data,
# unpacks it into a temporary root as dpkg would install it, runs the tool
# from there, and has lintian judge it: no error and no warning.
#   test_package.sh BUILD_DIR VERSION
set -euo pipefail
BUILD="$1"
VERSION="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 || {
  cat "$WORK/cpack.log" >&2
  exit 1
}
deb="$(ls "$WORK"/out/*.deb)"

fail() { echo "package: $*" >&2; exit 1; }
depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
suggests="$(dpkg-deb -f "$deb" Suggests)"
[[ "$depends" == *libqt6widgets6* ]] || fail "Depends lacks Qt 6: $depends"
[[ "$depends" == *fonts-liberation2* ]] || fail "Depends lacks the fonts: $depends"
[[ "$depends" == *qt6-translations-l10n* ]] || fail "Depends lacks Qt's translations: $depends"
[[ "$depends" != *libowcapi* ]] || fail "the 1-Wire library must not be required: $depends"
[[ "$recommends" == *libowcapi-3.2-4* ]] || fail "Recommends lacks the 1-Wire library: $recommends"
[[ "$suggests" == *cups* ]] || fail "Suggests lacks the print server: $suggests"
[[ "$depends" == *libcups2* ]] || fail "Depends lacks the CUPS library: $depends"

# The debug symbols travel in their own package.
ddeb="$(ls "$WORK"/out/*.ddeb 2>/dev/null || true)"
[ -n "$ddeb" ] || fail "no -dbgsym package beside $(basename "$deb")"
[ "$(dpkg-deb -f "$ddeb" Package)" = zavro6ip-dbgsym ] || fail "the debug package is not zavro6ip-dbgsym"

dpkg -x "$deb" "$WORK/root"
for f in usr/bin/zavro6ip usr/bin/zavro6ip-cli usr/share/applications/zavro6ip.desktop \
         usr/share/icons/hicolor/scalable/apps/zavro6ip.svg \
         usr/share/mime/packages/zavro6ip.xml \
         usr/share/metainfo/example.ordavel.zavro6ip.metainfo.xml \
         usr/share/man/man1/zavro6ip.1.gz usr/share/man/man1/zavro6ip-cli.1.gz \
         usr/share/man/ru/man1/zavro6ip.1.gz usr/share/man/ru/man1/zavro6ip-cli.1.gz \
         usr/share/doc/zavro6ip/copyright usr/share/doc/zavro6ip/changelog.gz; do
  [ -e "$WORK/root/$f" ] || fail "missing $f"
done
for f in usr/bin/zavro6ip usr/bin/zavro6ip-cli; do
  ! readelf -S "$WORK/root/$f" | grep -q '\.debug_info' || fail "$f is not stripped"
done
out="$("$WORK/root/usr/bin/zavro6ip-cli" --version)"
[[ "$out" == *"$VERSION"* ]] || fail "unexpected --version: $out"

# lintian prints one line per finding; "E:" errors and "W:" warnings fail,
# "I:" and "P:" notes do not.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$WORK/lintian.log" 2>&1 || {
    cat "$WORK/lintian.log" >&2
    fail "lintian finds errors or warnings in $(basename "$deb")"
  }
  ! grep -E '^[EW]: ' "$WORK/lintian.log" || fail "lintian finds errors or warnings"
  echo "package: lintian: no error, no warning"
else
  fail "lintian is missing (scripts/setup installs it)"
fi
echo "package: $(basename "$deb") installs and runs: $out"
