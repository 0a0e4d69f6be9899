#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a
# temporary root as dpkg would install it, and runs the tool from there.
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
[[ "$depends" == *libqt6widgets6* ]] || fail "Depends lacks Qt 6: $depends"
[[ "$depends" == *fonts-liberation2* ]] || fail "Depends lacks the fonts: $depends"
[[ "$depends" == *qt6-translations-l10n* ]] || fail "Depends lacks Qt's translations: $depends"
[[ "$depends" != *libowcapi* ]] || fail "the 1-Wire library must not be required: $depends"
[[ "$recommends" == *libowcapi-3.2-4* ]] || fail "Recommends lacks the 1-Wire library: $recommends"

dpkg -x "$deb" "$WORK/root"
for f in usr/bin/zavro6ip usr/bin/zavro6ip-cli usr/share/applications/zavro6ip.desktop \
         usr/share/icons/hicolor/scalable/apps/zavro6ip.svg; do
  [ -e "$WORK/root/$f" ] || fail "missing $f"
done
out="$("$WORK/root/usr/bin/zavro6ip-cli" --version)"
[[ "$out" == *"$VERSION"* ]] || fail "unexpected --version: $out"
echo "package: $(basename "$deb") installs and runs: $out"
