#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Probe panes in the colour of each level, switch panes in their pattern, the
# time line of -t, and the colours chosen by -c, -C and -S.
source "$(dirname "$0")/lib.sh" "$@"
program=$build/tests/e2e_x11_panes
start_x

# x11_panes: a 5 x 5 grid; the pane is a quarter of the tile, centred, so the
# tile's centre lies inside it and its left outline about 25 pixels left of
# the centre (a tile is 205 pixels wide, the body's own edge is 51 away).
outline_left() { row_has "$cy" $((cx - 28)) $((cx - 22)) "$1"; }

start_circuit "$program" || finish
levels=(ZERO UNINITIALIZED XXX HIZ ONE)
colours=(f0fff0 ffffff ff8c00 ffebcd 008000)
for col in 0 1 2 3 4; do
  cell_centre 0 "$col" 5 5
  expect_pixel "probe of ${levels[$col]}" "$cx" "$cy" "${colours[$col]}"
  expect_equal "outline of the ${levels[$col]} pane" "$(outline_left 000000)" yes
done
cell_centre 1 0 5 5
expect_pixel "switch pane at ZERO, empty" "$cx" "$cy" ffffff
expect_equal "outline of the ZERO switch pane" "$(outline_left 000000)" yes
cell_centre 1 1 5 5
expect_pixel "switch pane at ONE, filled" "$cx" "$cy" 000000
expect_equal "no time line without -t" "$(row_has 20 32 110 000000)" no
stop_circuit

start_circuit "$program" -t || finish
expect_equal "time line with -t" "$(row_has 20 32 110 000000)" yes
stop_circuit

# The sub-window outline (dashed, in the middle of the full view) runs down
# pixel column 1025 x 6291453 / 16777215 = 384, rows 309 to 515.
start_circuit "$program" || finish
expect_equal "sub-window outline red by default" "$(column_has 384 315 505 ff0000)" yes
stop_circuit

# Option values v give 16-bit channels v x 256: 255 shows as ff.
start_circuit "$program" -c 0 0 255 -C 255 0 0 -S 0 255 0 || finish
expect_pixel "background from -c" 1 1 0000ff
cell_centre 1 0 5 5
expect_pixel "cleared ZERO switch pane shows the background" "$cx" "$cy" 0000ff
cell_centre 1 1 5 5
expect_pixel "ONE switch pane in the foreground from -C" "$cx" "$cy" ff0000
cell_centre 0 4 5 5
expect_pixel "probe colours are fixed" "$cx" "$cy" 008000
expect_equal "sub-window outline from -S" "$(column_has 384 315 505 00ff00)" yes
stop_circuit

# 0 0 0 selects the defaults: white background, black foreground.
start_circuit "$program" -c 0 0 0 -C 0 0 0 || finish
expect_pixel "default background for -c 0 0 0" 1 1 ffffff
cell_centre 1 1 5 5
expect_pixel "default foreground for -C 0 0 0" "$cx" "$cy" 000000
stop_circuit
finish
