#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Run control from the keyboard: F1 restarts with every switch back at its
# initial level, Down halts (time and levels stand still, keys are still
# taken and queue their changes) and resumes, and Left, Up and Right change
# the slowness shown as S= on the time line and felt in how fast a key press
# reaches the probes.
. "$(dirname "$0")/interact_lib.sh"

one=008000
zero=f0fff0
white=ffffff
black=000000
z_pane=(853 293)
c_out_pane=(853 58)
a_switch=(170 294)
b_switch=(170 411)
# The time line, "T=... Q=... S=...", drawn near the top-left corner.
time_line=(30 12 300 30)

outputs() { pixel "${z_pane[@]}" "${c_out_pane[@]}" | paste -sd' '; }
time_line_sum() {
  snap
  region_sum "${time_line[@]}"
}

start_x
start_demo -t
expect_equal "outputs at start" "$(outputs)" "$zero $zero"
expect_pixel "switch a at start" "${a_switch[@]}" $white
idle=$(time_line_sum)

key a b
expect_equal "outputs after a, b" "$(outputs)" "$zero $one"
expect_pixel "switch a pressed" "${a_switch[@]}" $black
expect_pixel "switch b pressed" "${b_switch[@]}" $black
pressed=$(time_line_sum)
expect_differ "time line after key presses" "$pressed" "$idle"

key F1
expect_equal "outputs after restart" "$(outputs)" "$zero $zero"
expect_pixel "switch a after restart" "${a_switch[@]}" $white
expect_pixel "switch b after restart" "${b_switch[@]}" $white
expect_equal "time line after restart" "$(time_line_sum)" "$idle"

# Halted: the press of a is taken, but nothing moves until Down again; the
# time line stands still but for the queue, which holds a's changes.
key Down
expect_equal "time line while halted" "$(time_line_sum)" "$idle"
key a
sleep 0.5
expect_equal "outputs while halted" "$(outputs)" "$zero $zero"
expect_differ "queue after a while halted" "$(time_line_sum)" "$idle"
key Down
expect_equal "outputs after resume" "$(outputs)" "$one $zero"
resumed=$(time_line_sum)
expect_differ "time line after resume" "$resumed" "$idle"

# S= changes; time and queue stay as they are while the circuit is quiet.
key Left
slow1=$(time_line_sum)
expect_differ "S after Left" "$slow1" "$resumed"
key Left
slow2=$(time_line_sum)
expect_differ "S after two Lefts" "$slow2" "$slow1"
key Right
expect_equal "S after Right" "$(time_line_sum)" "$slow1"
key Right Right
expect_equal "S does not go below 0" "$(time_line_sum)" "$resumed"

# At S=9 every pass waits half a second: a key press takes seconds to reach
# the probes. Up returns to full speed at once.
xdotool key Left Left Left Left Left Left Left Left Left
sleep 0.3
xdotool key b
sleep 1
expect_equal "outputs soon after b, slowed" "$(outputs)" "$one $zero"
xdotool key Up
sleep 0.5
expect_equal "outputs half a second after Up" "$(outputs)" "$zero $one"
# At S=0, Right leaves the line as it is.
full_speed=$(time_line_sum)
key Right
expect_equal "S after Up" "$(time_line_sum)" "$full_speed"

xdotool key F10
wait_for_circuit
expect_equal "exit status after F10" "$status" 0
expect_equal "standard error" "$(circuit_stderr)" "There are 18 components.
There are 16 signals."
finish
