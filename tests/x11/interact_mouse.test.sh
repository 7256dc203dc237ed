#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The mouse: button 1 drags the sub-window outline (inside to move it, on a
# corner to move that corner, outside to do nothing), button 2 zooms into it,
# button 3 zooms out and re-centres it, each drawing the connecting lines as
# any repaint does; after F9, buttons 1 and 3 zoom between
# two points and button 2 shows the whole schematic again.
. "$(dirname "$0")/interact_lib.sh"

zero=f0fff0
red=ff0000
# At the start the sub-window spans pixels 384 to 640 across and 309 to 515
# down; both probe panes show ZERO. A pane spans 85 x 29 pixels of the full
# view, its filling one pixel less each way; zoomed by s, it fills about
# s * 85 x s * 29.
pane_area=2352
zoomed_pane() { echo $(($1 * $1 * 85 * 29)); }

outline_in_row() { # y x0 x1
  snap
  count_in_row $red "$@"
}
zero_area() {
  snap
  count_colour $zero
}

start_x
start_demo
key ctrl+l
with_lines=$(picture_sum)
expect_equal "ZERO panes at start" "$(zero_area)" $((2 * pane_area))
expect_between "outline's top edge at start" "$(outline_in_row 309 384 640)" 100 200

drag 100 100 300 250
expect_equal "drag started outside" "$(picture_sum)" "$with_lines"

# The top-left corner, 50 left and 40 up: the top edge is now at row 269.
drag 384 309 334 269
expect_between "top edge after the corner drag" "$(outline_in_row 269 334 640)" 120 240
expect_equal "old top edge after the corner drag" "$(outline_in_row 309 390 630)" 0
click 3 500 500
expect_equal "button 3 re-centres" "$(picture_sum)" "$with_lines"

# Moved 400 right and 120 up it covers the z pane (rows 280 to 307), and
# zooming in magnifies four times; c_out's pane is left out.
drag 512 412 912 292
expect_between "top edge after the move" "$(outline_in_row 189 784 1024)" 100 200
expect_equal "old top edge after the move" "$(outline_in_row 309 384 640)" 0
click 2 600 600
four=$(zoomed_pane 4)
expect_between "z pane zoomed in" "$(zero_area)" $((four - 600)) $((four + 600))
expect_between "the outline is the window's border" "$(outline_in_row 0 0 1024)" 400 600
zoomed_in=$(picture_sum)
key ctrl+l
expect_equal "repaint after zooming in" "$(picture_sum)" "$zoomed_in"
click 3 600 600
expect_equal "button 3 zooms out" "$(picture_sum)" "$with_lines"

# A drag that leaves the window on the left stops at its edge: the pointer
# moved 512 pixels left, so the left edge is at -128.
drag 512 412 -60 412
expect_between "top edge after leaving on the left" "$(outline_in_row 309 0 128)" 40 100
click 3 600 600
key ctrl+l

# Two-point zoom on the top-right quarter: both panes doubled.
key F9
expect_equal "F9 redraws the same picture" "$(picture_sum)" "$with_lines"
click 1 512 0
click 3 1024 412
two=$((2 * $(zoomed_pane 2)))
expect_between "panes zoomed by two" "$(zero_area)" $((two - 400)) $((two + 400))
zoomed=$(picture_sum)
drag 600 600 700 700
expect_equal "button-1 drags leave the sub-window" "$(picture_sum)" "$zoomed"
click 2 600 600
expect_equal "button 2 shows the whole schematic" "$(picture_sum)" "$with_lines"
# Two points in one column, left of the switches, leave the view no width:
# the pointer moving over the window still looks for panes without
# overflowing, and button 2 brings the whole schematic back.
click 1 10 100
click 3 10 412
move_to 300 300
sleep 0.3
click 2 600 600
expect_equal "button 2 after a view of no width" "$(picture_sum)" "$with_lines"

expect_equal "standard error" "$(circuit_stderr)" "There are 18 components.
There are 16 signals."
finish
