#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Connecting lines: drawn by default, not at all after F2 (-F 2), and with -m
# only those that end at a multiplexer.
source "$(dirname "$0")/lib.sh" "$@"
program=$build/tests/e2e_x11_panes
start_x

# x11_panes: the lines from 3a to the probe at 3c and from 4a to the
# multiplexer at 4c run at the leads' height, the middle of their row, across
# the empty cells 3b and 4b; look a few pixels above and below the centre.
line_in_cell() {
  cell_centre "$1" 1 5 5
  column_has "$cx" $((cy - 3)) $((cy + 3)) 000000
}

start_circuit "$program" || finish
expect_equal "line to the probe" "$(line_in_cell 2)" yes
expect_equal "line to the multiplexer" "$(line_in_cell 3)" yes
expect_equal "nothing in the empty cell 5b" "$(line_in_cell 4)" no
stop_circuit

start_circuit "$program" -F 2 || finish
expect_equal "F2: no line to the probe" "$(line_in_cell 2)" no
expect_equal "F2: no line to the multiplexer" "$(line_in_cell 3)" no
stop_circuit

start_circuit "$program" -F 22 || finish
expect_equal "F2 twice: the line is back" "$(line_in_cell 2)" yes
stop_circuit

start_circuit "$program" -m || finish
expect_equal "-m: no line to the probe" "$(line_in_cell 2)" no
expect_equal "-m: line to the multiplexer" "$(line_in_cell 3)" yes
stop_circuit

# Leads off (F4): no tabs, so no lines either.
start_circuit "$program" -F 4 || finish
expect_equal "F4: no line to the probe" "$(line_in_cell 2)" no
stop_circuit
finish
