#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The window's title, icon name and -W label, and its geometry (default, -g,
# negative offsets), read from the X server.
source "$(dirname "$0")/lib.sh" "$@"
program=$build/tests/e2e_x11_panes
start_x

property() { xprop -id "$win" "$1" | sed 's/^[^=]*= //'; }
info() { xwininfo -id "$win" | awk -v k="$1" -F: '$1 ~ "^ *" k "$" {gsub(/ /, "", $2); print $2}'; }

start_circuit "$program" || finish
expect_equal "title" "$(property WM_NAME)" '"Kirvan v20200116"'
expect_equal "icon name" "$(property WM_ICON_NAME)" '"Kirvan v20200116"'
# Default geometry 1025x825+100+25, with a border of 5 around it; the place is
# that of the border's outer corner.
expect_equal "default size" "$(info Width)x$(info Height)" 1025x825
expect_equal "default place" "$(info 'Absolute upper-left X'),$(info 'Absolute upper-left Y')" 100,25
expect_equal "border" "$(info 'Border width')" 5
expect_equal "program-specified size hint" \
  "$(xprop -id "$win" WM_NORMAL_HINTS | grep -c 'program specified size: 1025 by 825')" 1
stop_circuit

start_circuit "$program" -W ' lab' -g 400x300+10+20 || finish
expect_equal "title with -W, no blank added" "$(property WM_NAME)" '"Kirvan v20200116 lab"'
expect_equal "icon name without the label" "$(property WM_ICON_NAME)" '"Kirvan v20200116"'
expect_equal "-g size" "$(info Width)x$(info Height)" 400x300
expect_equal "-g place" "$(info 'Absolute upper-left X'),$(info 'Absolute upper-left Y')" 10,20
expect_equal "user-specified size hint" \
  "$(xprop -id "$win" WM_NORMAL_HINTS | grep -c 'user specified size: 400 by 300')" 1
stop_circuit

# Negative offsets count from the right and bottom of the 1280x1024 screen:
# 1280 - 400 - 2 x 5 = 870 and 1024 - 300 - 2 x 5 = 714.
start_circuit "$program" -g 400x300-0-0 || finish
expect_equal "-g from the bottom right" \
  "$(info 'Absolute upper-left X'),$(info 'Absolute upper-left Y')" 870,714
# The pane of the ONE probe (1e) scales with the window: 400 x 0.9, 300 x 0.1.
expect_pixel "picture scaled to the window" 360 30 008000
stop_circuit
finish
