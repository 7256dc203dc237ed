#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# docs/icons is what scripts/gallery draws today: the same kinds, and each
# picture the same to the byte. A change to an icon, a kind added to the
# gallery without its picture, or a picture left from a kind that is gone
# fails here until scripts/gallery is run and its output committed.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/gallery.sh"
icons=$(cd "$(dirname "$0")/../../docs/icons" && pwd)
drawn=$harness_tmp/icons
start_x
draw_gallery "$build/gallery" "$drawn" >/dev/null

expect_equal "the kinds drawn are those of docs/icons" \
  "$(cd "$drawn" && ls)" "$(cd "$icons" && ls)"
for picture in "$drawn"/*.png; do
  name=$(basename "$picture")
  [ -f "$icons/$name" ] || continue
  if cmp -s "$picture" "$icons/$name"; then
    pass "$name"
  else
    fail "$name differs from docs/icons/$name: run scripts/gallery"
  fi
done
finish
