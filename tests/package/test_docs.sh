#!/usr/bin/env bash
# The documents name only what exists: every command and option of
# zavro6ip-cli that the README and the guides name is in its --help (and the
# program's own options in its command-line reading), and every picture and
# local file the documents and the AppStream metainfo name is there.
#   test_docs.sh SOURCE_DIR CLI
set -euo pipefail
SRC="$1"
CLI="$2"
status=0
fail() { echo "docs: $*" >&2; status=1; }
export LC_ALL=C.UTF-8

# The guides: the README and the installer's guide. The developer's guide
# names other tools' options too, so only its pictures and links are checked.
guides=("$SRC/README.md" "$SRC/doc/guide-ru.md")
documents=("${guides[@]}" "$SRC/doc/development.md")

# The usage in every language the tool may speak; the words are the same.
usage="$(for l in C.UTF-8 ru_RU.UTF-8; do LC_ALL="$l" LANG="$l" "$CLI" --help 2>/dev/null || true; done)"
mapfile -t commands < <(grep -oP '^  \K[a-z][a-z0-9-]*(?=\s|$)' <<<"$usage" | sort -u)
mapfile -t options < <(grep -oP '(?<![\p{L}\p{N}-])--?[a-z][a-z0-9-]*' <<<"$usage" | sort -u)
[ "${#commands[@]}" -ge 5 ] || fail "could not find the commands in --help: ${commands[*]:-none}"
[ "${#options[@]}" -ge 5 ] || fail "could not find the options in --help: ${options[*]:-none}"
program_options=()
if [ -f "$SRC/src/ui/mainwindow.cpp" ]; then
  mapfile -t program_options < <(grep -oP '== "\K-[a-z]+(?=")' "$SRC/src/ui/mainwindow.cpp" | sort -u)
fi

in_list() { local w="$1"; shift; local x; for x in "$@"; do [ "$x" = "$w" ] && return 0; done; return 1; }

named_commands=0
named_options=0
for doc in "${guides[@]}"; do
  name="${doc#"$SRC"/}"
  # A command: the word after "zavro6ip-cli ".
  while IFS= read -r word; do
    named_commands=$((named_commands + 1))
    if [[ "$word" == -* ]]; then
      in_list "$word" "${options[@]}" || fail "$name: zavro6ip-cli $word: no such option in --help"
    else
      in_list "$word" "${commands[@]}" || fail "$name: zavro6ip-cli $word: no such command in --help"
    fi
  done < <(grep -oP 'zavro6ip-cli \K-{0,2}[a-z][a-z0-9-]*' "$doc" || true)
  # Options: every option on a line that runs the tool, and every inline
  # code that is an option alone (`--key`, `-o`).
  while IFS= read -r option; do
    named_options=$((named_options + 1))
    in_list "$option" "${options[@]}" || fail "$name: the option $option is not in zavro6ip-cli --help"
  done < <({ grep -P 'zavro6ip-cli ' "$doc" | grep -oP '(?<![\p{L}\p{N}_./=-])--?[a-z][a-z0-9-]*' || true
             grep -oP '`\K--?[a-z][a-z0-9-]*(?=[ `])' "$doc" || true; } | sort -u)
  # The program's own options, on a line that starts it.
  while IFS= read -r option; do
    in_list "$option" "${program_options[@]}" || fail "$name: the option $option is not the program's"
  done < <(grep -oP '(?<![\w-])zavro6ip \K-[a-z]+' "$doc" || true)
done
[ "$named_commands" -ge 1 ] || fail "the guides name no command of zavro6ip-cli"

# Pictures and local links: ![..](path), <img src="path">, [..](path),
# relative to the document.
pictures=0
for doc in "${documents[@]}"; do
  name="${doc#"$SRC"/}"
  dir="$(dirname "$doc")"
  while IFS= read -r target; do
    target="${target%%#*}"
    [ -n "$target" ] || continue
    case "$target" in http://* | https://* | mailto:*) continue ;; esac
    [[ "$target" == *.png || "$target" == *.svg || "$target" == *.jpg ]] && pictures=$((pictures + 1))
    [ -e "$dir/$target" ] || fail "$name: names $target, which is not there"
  done < <({ grep -oP '\]\(\K[^)\s]+(?=\))' "$doc" || true
             grep -oP '<img[^>]*\ssrc="\K[^"]+' "$doc" || true; } | sort -u)
done
[ "$pictures" -ge 3 ] || fail "the documents show only $pictures pictures"

# The metainfo's screenshots are the documents' pictures, by their address.
metainfo="$SRC/src/app/zavro6ip.metainfo.xml"
while IFS= read -r url; do
  [ -e "$SRC/doc/images/${url##*/}" ] || fail "the metainfo shows $url, which is not in doc/images"
done < <(grep -oP '<image[^>]*>\K[^<]+' "$metainfo" || true)

[ "$status" -eq 0 ] &&
  echo "docs: ${#guides[@]} guides name $named_commands commands and $named_options options, all in --help; $pictures pictures there"
exit "$status"
