#!/usr/bin/env bash
# The desktop files the package installs pass the desktop's own validators:
# the desktop entry, the AppStream metainfo and the file types; and the entry
# offers the program for exactly the types the package registers.
#   test_desktop.sh SOURCE_DIR
set -euo pipefail
APP="$1/src/app"
fail() { echo "desktop: $*" >&2; exit 1; }

out="$(desktop-file-validate "$APP/zavro6ip.desktop" 2>&1)" || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out="$(appstreamcli validate --no-net "$APP/zavro6ip.metainfo.xml" 2>&1)" ||
  fail "appstreamcli validate: $out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp "$APP/zavro6ip-mime.xml" "$work/mime/packages/zavro6ip.xml"
out="$(XDG_DATA_DIRS="$work" update-mime-database "$work/mime" 2>&1)" || fail "update-mime-database: $out"
[ -z "$out" ] || fail "update-mime-database: $out"

# The package's own types (the XML also adds a pattern to text/plain).
registered="$(grep -oP '<mime-type type="\K[^"]+' "$APP/zavro6ip-mime.xml" | grep -vx 'text/plain' | sort | tr '\n' ';')"
offered="$(grep -oP '^MimeType=\K.*' "$APP/zavro6ip.desktop" | tr ';' '\n' | sed '/^$/d' | sort | tr '\n' ';')"
[ "$registered" = "$offered" ] || fail "the entry opens $offered, the package registers $registered"
grep -q '^Exec=zavro6ip %f$' "$APP/zavro6ip.desktop" || fail "the entry does not pass the file (%f)"
echo "desktop: entry, metainfo and file types valid; opens $offered"
