#!/usr/bin/env bash
# Every command and option the tool's usage names is described in its manual
# pages, English and Russian, and the program's own command line (a start
# file and "-debug") in the program's pages.
#   test_manpages.sh SOURCE_DIR CLI [WITH_GUI]
set -euo pipefail
SRC="$1"
CLI="$2"
WITH_GUI="${3:-ON}"
MAN="$SRC/doc/man"
status=0
fail() { echo "manpages: $*" >&2; status=1; }

# The page's text with the roff escapes that matter here undone: "\-" is a
# hyphen, "\fB" and the like change the font.
page_text() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g' "$1"; }

# The usage in every language the tool may speak; the words are the same.
usage="$(for l in C.UTF-8 ru_RU.UTF-8; do LC_ALL="$l" LANG="$l" "$CLI" --help 2>/dev/null || true; done)"
# Commands: the lines of the usage indented by exactly two blanks that begin
# with a word.
mapfile -t commands < <(grep -oP '^  \K[a-z][a-z0-9-]*(?=\s|$)' <<<"$usage" | sort -u)
# Options: every word that begins with one or two hyphens after a blank or a
# bracket.
mapfile -t options < <(LC_ALL=C.UTF-8 grep -oP '(?<![\p{L}\p{N}-])--?[a-z][a-z0-9-]*' <<<"$usage" | sort -u)
[ "${#commands[@]}" -ge 5 ] || fail "could not find the commands in --help: ${commands[*]:-none}"
[ "${#options[@]}" -ge 5 ] || fail "could not find the options in --help: ${options[*]:-none}"

for page in "$MAN/zavro6ip-cli.1" "$MAN/ru/zavro6ip-cli.1"; do
  text="$(page_text "$page")"
  for c in "${commands[@]}"; do
    grep -qP "^\.B zavro6ip-cli $c(\s|$)" <<<"$text" || fail "$page: the synopsis lacks the command $c"
    grep -qxP "\.B $c" <<<"$text" || fail "$page: the command $c is not described"
  done
  for o in "${options[@]}"; do
    grep -qP -- "(?<![\w-])$o(?![\w-])" <<<"$text" || fail "$page: the option $o is missing"
  done
done

if [ "$WITH_GUI" = ON ]; then
  # The program's own options: the words in quotes beginning with a hyphen
  # that its command-line reading compares.
  mapfile -t program_options < <(grep -oP '== "\K-[a-z]+(?=")' "$SRC/src/ui/mainwindow.cpp" | sort -u)
  [ "${#program_options[@]}" -ge 1 ] || fail "could not find the program's options"
  for page in "$MAN/zavro6ip.1" "$MAN/ru/zavro6ip.1"; do
    text="$(page_text "$page")"
    for o in "${program_options[@]}"; do
      grep -qP -- "(?<![\w-])$o(?![\w-])" <<<"$text" || fail "$page: the option $o is missing"
    done
    grep -qP '^\.RI \[ (FILE|ФАЙЛ) \]' <<<"$text" || fail "$page: the synopsis lacks the start file"
  done
fi

[ "$status" -eq 0 ] && echo "manpages: ${#commands[@]} commands and ${#options[@]} options of --help described"
exit "$status"
