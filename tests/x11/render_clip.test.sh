#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Nothing is drawn outside the picture at any zoom depth: nested two-point
# zooms into an empty area of the demonstration leave only the background,
# however far the schematic's lines lie outside the window (beyond the X
# protocol's 16-bit coordinates from the second zoom on).
. "$(dirname "$0")/interact_lib.sh"

white=ffffff
start_x
start_demo
all=$((width * height))
key F9
# Each step zooms into the 20 x 20 pixel square at the point given. The
# first holds a stretch of the line from c to the ALU; the second lies beside
# it, and from there on the window shows an empty part of the world.
zoom() {
  click 1 "$1" "$2"
  click 3 $(($1 + 20)) $(($2 + 20))
}
zoom 328 185
expect_differ "the line from c in the first zoom" "$(count_colour $white)" "$all"
depth=1
for corner in "502 402" "502 402" "502 402" "100 700"; do
  set -- $corner
  zoom "$1" "$2"
  depth=$((depth + 1))
  snap
  expect_equal "only the background after zoom $depth" "$(count_colour $white)" "$all"
  key ctrl+l
  snap
  expect_equal "only the background after zoom $depth and a repaint" "$(count_colour $white)" "$all"
done
# Back to the whole schematic, which still draws as before.
click 2 600 600
expect_differ "the schematic again" "$(count_colour $white)" "$all"
finish
