#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Control keys change the level of detail within 1 to 3 (module boxes give
# way to their contents), function keys redraw, unmapped keys are reported,
# and F10 ends the run with status 0.
. "$(dirname "$0")/interact_lib.sh"

start_x
start_demo
# The baseline is a repaint: the first picture is drawn before the levels are
# initialised, and a few of its pixels may differ.
key ctrl+l
level1=$(picture_sum)

key ctrl+z
level3=$(picture_sum)
expect_differ "most detail" "$level3" "$level1"
key ctrl+n
level2=$(picture_sum)
expect_differ "level 2 against 1" "$level2" "$level1"
expect_differ "level 2 against 3" "$level2" "$level3"
key ctrl+n
expect_equal "less detail to level 1" "$(picture_sum)" "$level1"
key ctrl+n
expect_equal "less detail at level 1" "$(picture_sum)" "$level1"
key Return
expect_equal "Return gives more detail" "$(picture_sum)" "$level2"
key ctrl+m
expect_equal "more detail to level 3" "$(picture_sum)" "$level3"
key ctrl+m
expect_equal "more detail at level 3" "$(picture_sum)" "$level3"
key ctrl+a
expect_equal "least detail" "$(picture_sum)" "$level1"

key F2
expect_differ "connecting lines off" "$(picture_sum)" "$level1"
key F2
expect_equal "connecting lines on again" "$(picture_sum)" "$level1"
key F3
expect_differ "labels off" "$(picture_sum)" "$level1"
key F3 ctrl+l
expect_equal "labels on again and repaint" "$(picture_sum)" "$level1"

# Unmapped keys, each reported once; none changes the picture.
key q ctrl+t Tab F12 Home End eacute
expect_equal "after unmapped keys" "$(picture_sum)" "$level1"

xdotool key F10
wait_for_circuit
expect_equal "exit status after F10" "$status" 0
expect_equal "standard error" "$(circuit_stderr)" "There are 18 components.
There are 16 signals.
Keyboard input:  Character (char=q,int=113) with no corresponding component activation defined.
Keyboard input:  Control character (int=20) unmapped.
Keyboard input:  Control character (int=9) unmapped.
Unused Function key F12
Unused Cursor key = -1
Unused Cursor key = 6
Keyboard input:  Character (int=233) unmapped."
finish
