#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The pointer as students use it: a click on a switch pane acts as its key
# (in both mouse modes, and not when the pointer moved), the wheel zooms in
# and out about the pointer, the cursor is a hand over a switch pane, and the
# window manager's close ends the run as F10 does.
. "$(dirname "$0")/interact_lib.sh"

zero=f0fff0
# Pane centres in the demonstration's full view: a's and b's switch panes,
# the z probe pane, and a place where nothing is.
a_pane="170 293"
b_pane="170 411"
z_pane="853 293"
nothing="700 700"
cursor() {
  move_to "$1" "$2"
  sleep 0.3
  "$xpixels" cursor "$win"
}

start_x
start_demo
start=$(picture_sum)
key a
pressed_a=$(picture_sum)
key a
click 1 $a_pane
expect_equal "a click on a's pane as the key a" "$(picture_sum)" "$pressed_a"
click 1 $a_pane
expect_equal "a second click as the key again" "$(picture_sum)" "$start"
click 1 $nothing
expect_equal "a click on nothing" "$(picture_sum)" "$start"
drag 170 293 175 296
expect_equal "a press that moves is no click" "$(picture_sum)" "$start"
key F9
click 1 $a_pane
expect_equal "a click in two-point mode" "$(picture_sum)" "$pressed_a"
click 1 $a_pane
key F9

arrow=$(cursor $nothing)
expect_differ "a hand over a switch pane" "$(cursor $b_pane)" "$arrow"
expect_equal "no hand over a probe pane" "$(cursor $z_pane)" "$arrow"
expect_equal "the arrow again" "$(cursor $nothing)" "$arrow"

# One wheel step shows 4/5 of the view about the pointer: the z pane is
# magnified 5/4 each way and still under it; the step back restores the view.
z_width() {
  snap
  count_in_row $zero 293 600 1024
}
before=$(z_width)
move_to $z_pane
xdotool click 4
settle
expect_equal "the z pane still under the pointer" "$(pixel $z_pane)" $zero
expect_between "the z pane magnified" "$(z_width)" $((before * 5 / 4 - 2)) $((before * 5 / 4 + 2))
xdotool click 5
settle
expect_equal "the wheel back shows the picture again" "$(picture_sum)" "$start"
xdotool click 5
settle
expect_equal "no further out than the whole schematic" "$(picture_sum)" "$start"

# The window manager's close: the end of the run, the waveform completed.
stop_circuit
dump_file=$harness_tmp/run.vcd
start_demo -w "$dump_file"
key a
"$xpixels" close "$win"
wait_for_circuit
expect_equal "exit status after the window manager's close" "$status" 0
# Every line written out, the changes after a's press among them.
expect_equal "the dump ends with a whole line" "$(tail -c 1 "$dump_file" | od -An -c | tr -d ' ')" '\n'
expect_between "times in the dump" "$(grep -c '^#' "$dump_file")" 3 1000
expect_equal "standard error" "$(circuit_stderr)" "There are 18 components.
There are 16 signals."
finish
