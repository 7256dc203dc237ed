#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The pictures of docs/tutorial.md are the schematics its circuits draw with
# -s: each is drawn again and must be the file the tutorial shows
# (KIRVAN_UPDATE_GOLDEN=1 rewrites them). And every line of the tutorial's
# C++ listings is a line of one of its circuits, so that what the reader
# copies is what the tests build.
#   tutorial_pictures.test.sh <build dir>
set -u
build=$1
pictures=docs/tutorial
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
# picture | circuit | arguments
while IFS='|' read -r picture circuit args; do
  # shellcheck disable=SC2086 # the arguments are words
  "$build/tests/e2e_tutorial_$circuit" -X -g 640x360 $args -s "$tmp/$picture" >/dev/null 2>&1
  if [ "${KIRVAN_UPDATE_GOLDEN:-0}" = 1 ]; then
    cp "$tmp/$picture" "$pictures/$picture"
    echo "updated $pictures/$picture"
  elif ! cmp -s "$tmp/$picture" "$pictures/$picture"; then
    echo "$pictures/$picture differs from what $circuit $args draws"
    fail=1
  fi
done <<'PICTURES'
first_gate.svg|first_gate|-k 100:a,200:b -T 300
half_adder.svg|half_adder|-k 100:a -T 200
half_adder_inside.svg|half_adder|-F D -k 100:a -T 200
bus.svg|bus|-k 100:a,200:b,300:a -T 400
toggle.svg|toggle|-k 100:r,200:k -T 300
PICTURES
while IFS= read -r line; do
  if ! grep -qxF -- "$line" "$pictures"/*.cpp; then
    echo "docs/tutorial.md shows a line no circuit holds: $line"
    fail=1
  fi
done < <(awk '/^```c\+\+$/ { listing = 1; next } /^```$/ { listing = 0 } listing && NF' docs/tutorial.md)
exit $fail
