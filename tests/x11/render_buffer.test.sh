#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The picture is drawn off screen and only finished pictures are shown: the
# first picture, the pictures after switches change, after the sub-window
# outline crossed a changing pane, after an exposure and after a resize are
# each the same to the pixel as a Control-l repaint of the same state; the
# status line and the key legend lie over the picture and leave nothing
# behind.
. "$(dirname "$0")/interact_lib.sh"

white=ffffff
start_x
start_demo
first=$(picture_sum)
key ctrl+l
expect_equal "the first picture is a repaint's" "$first" "$(picture_sum)"

key a
after_a=$(picture_sum)
key ctrl+l
expect_equal "after a, as a repaint" "$after_a" "$(picture_sum)"
key b
after_b=$(picture_sum)
key ctrl+l
expect_equal "after b, as a repaint" "$after_b" "$(picture_sum)"

# The outline's top edge (row 309) moved down across the z pane (rows 279
# to 308 at columns 811 to 896) and left there while b changes z.
drag 512 412 912 282
key b
drag 912 282 512 412
with_b=$(picture_sum)
key ctrl+l
expect_equal "no marks of the outline in the z pane" "$with_b" "$(picture_sum)"

# Down halts the run: the status line in the bottom-left corner; Down again
# resumes and takes it away.
key Down
snap
expect_between "the status line's text" "$(count_in_row 000000 $((height - 14)) 4 200)" 20 400
expect_equal "nothing else changed" "$(region_sum 0 0 1024 700)" \
  "$(key Down; snap; region_sum 0 0 1024 700)"
expect_equal "the status line gone" "$(picture_sum)" "$after_a"

# F11 lays the legend over the middle of the window; F11 takes it away.
key F11
snap
legend=$(picture_sum)
expect_differ "the legend shown" "$legend" "$after_a"
expect_equal "the legend's level swatches" "$(count_colour ff8c00)" 300
key a
expect_differ "a pane changed under the legend" "$(picture_sum)" "$legend"
key F11
key ctrl+l
key a F11 F11
expect_equal "the legend gone" "$(picture_sum)" "$after_a"

# Unmapped and mapped again, the window is repainted from the frame.
xdotool windowunmap --sync "$win"
xdotool windowmap --sync "$win"
settle
expect_equal "after an exposure" "$(picture_sum)" "$after_a"

# A larger window is drawn anew at its size, as a repaint draws it.
xdotool windowsize --sync "$win" 800 600
settle
window_size
expect_equal "the new size" "$width x $height" "800 x 600"
resized=$(picture_sum)
expect_differ "drawn at the new size" "$resized" "$after_a"
key ctrl+l
expect_equal "after a resize, as a repaint" "$resized" "$(picture_sum)"
finish
