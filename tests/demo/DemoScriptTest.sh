#!/usr/bin/env bash
# scripts/demo as a user runs it, on a copy of the repository's layout whose build step does nothing and whose
# programs are those of this build: where the pictures go, what the summary says, and what it says when the
# game folder holds no feature definitions.
# Usage: DemoScriptTest.sh SOURCE-DIR PROGRAM-DIR
set -euo pipefail
source=$1
programs=$2
root=$(mktemp -d)
trap 'rm -rf -- "$root"' EXIT
mkdir -p "$root/scripts" "$root/build/bin"
cp -- "$source/scripts/demo" "$root/scripts/demo"
printf '#!/bin/sh\nexit 0\n' > "$root/scripts/build"
chmod +x "$root/scripts/build"
for program in prospectra tagen; do
  ln -s -- "$programs/$program" "$root/build/bin/$program"
done

problems=0
expect() { # what, then a command that must succeed
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what" >&2
    problems=$((problems + 1))
  fi
}
has() { grep -qF -- "$2" "$1"; }
lacks() { ! grep -qF -- "$2" "$1"; }

map="Proving Ground" # a loose map of the demo installation, and a small one
"$root/scripts/demo" --no-gui "$map" > "$root/out" 2> "$root/err" || { cat "$root/out" "$root/err"; exit 1; }
pictures=$root/build/demo-pictures
expect "the grey picture in build/demo-pictures" test -s "$pictures/$map.tga"
expect "the colour picture in build/demo-pictures" test -s "$pictures/$map (colour).tga"
expect "no picture in the program directory" test -z "$(find "$root/build/bin" -name '*.tga')"
expect "the banner once" test "$(grep -c '^Prospectra v' "$root/out")" = 1
expect "each run named" test "$(grep -c '^-- ' "$root/out")" = 8
expect "the summary's heading" has "$root/out" "What $map holds (the totals of each survey):"
for kind in "Reclaimable metal (red):" "Metal patches (yellow):" "Steam vents (blue):" "Reclaimable energy (green):"; do
  expect "a totals line for $kind" grep -qE "^  $(sed 's/[()]/\\&/g' <<< "$kind") +[0-9]+ cells" "$root/out"
done
expect "a fairness" grep -qE "[0-9]+ spots, fairness between the starts [0-9.]+ \(by land [0-9.]+\)$" "$root/out"
expect "the colour key" has "$root/out" "Colour key:"
expect "where the picture is" has "$root/out" "Survey picture: $pictures/$map.tga"
expect "where the colour picture is" has "$root/out" "In colour:      $pictures/$map (colour).tga"
expect "no word of missing definitions" lacks "$root/out" "No feature definitions"
expect "no island among connected starts" has "$root/out" "  Island starts (no other start reachable by land): 0 of 2"

# The map of two islands: each of its starts is one.
"$root/scripts/demo" --no-gui "Tamec Islands" > "$root/out" 2> "$root/err" || { cat "$root/out" "$root/err"; exit 1; }
expect "the island starts" has "$root/out" "  Island starts (no other start reachable by land): 2 of 2"

# A game folder with the map and no definitions at all: the demo says so, and where the program looked.
saved=$root/saved-maps
cp -r -- "$root/build/demo/maps" "$saved"
printf '#!/bin/sh\n# the generator of a game folder without archives\nmkdir -p "$2/maps" && cp "%s"/* "$2/maps/"\n' \
  "$saved" > "$root/tagen"
chmod +x "$root/tagen"
rm -- "$root/build/bin/tagen"
mv -- "$root/tagen" "$root/build/bin/tagen"
"$root/scripts/demo" --no-gui "$map" > "$root/out" 2> "$root/err" || { cat "$root/out" "$root/err"; exit 1; }
expect "the map was surveyed" test -s "$pictures/$map.tga"
expect "no definitions found" has "$root/out" "No feature definitions were found for these surveys"
expect "where they were looked for" has "$root/out" "of $root/build/demo."

if [[ $problems != 0 ]]; then
  echo "--- standard output:" >&2
  cat "$root/out" >&2
  echo "--- standard error:" >&2
  cat "$root/err" >&2
  exit 1
fi
