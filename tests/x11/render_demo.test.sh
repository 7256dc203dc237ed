#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The visibility rule on the demonstration at levels 1 to 3: a module is drawn
# only at its own level, its contents from the next level on. Labels and
# leads are off (-F 34), so only icons and panes are drawn.
source "$(dirname "$0")/lib.sh" "$@"
program=$build/1-bit-ALU
start_x

# World places, from the tiling of the demonstration:
# - One_Bit_ALU (level 1) fills 2b-5b = (5592405, 2396745, 5592405, 9586980);
#   its box's top edge is at y 4793490, from x 6990506 to 9786709.
# - Full_Adder (level 2) is the top one of four strips of 2b-5b.aa =
#   (5592405, 2396745, 2796202, 9586980): its tile is 2396745 high and its box
#   spans x 6291455 to 7689556, y 2995931 to 4194303.
# - The first Xor (level 3) fills 2b-5b.aa.aa = (5592405, 2396745, 932067,
#   3195660): its body spans x 5825421 to 6291455, y 3195660 to 4793490.
# Each feature is sought on a stretch where no other icon of these levels lies.
alu_top() { row_has "$(py 4793490)" "$(px 7400000)" "$(px 8900000)" 000000; }
adder_box() { row_has "$(py 3600000)" "$(px 7500000)" "$(px 7700000)" 000000; }
xor_body() { row_has "$(py 4000000)" "$(px 5750000)" "$(px 6200000)" 000000; }

# script levels shown  ALU  Full_Adder  Xor
cases=(
  "34    1  yes no  no"
  "34D   2  no  yes no"
  "34DD  3  no  no  yes"
  "34DDD 3  no  no  yes"
  "34DDM 2  no  yes no"
)
for c in "${cases[@]}"; do
  read -r script level alu adder xor <<<"$c"
  start_circuit "$program" -F "$script" || finish
  expect_equal "-F $script (level $level): One_Bit_ALU box" "$(alu_top)" "$alu"
  expect_equal "-F $script (level $level): Full_Adder box" "$(adder_box)" "$adder"
  expect_equal "-F $script (level $level): Xor of the adder" "$(xor_body)" "$xor"
  # Probes and switches are level 1: shown at every level. z's pane (3c) is
  # at ZERO after the first pass.
  cell_centre 2 2 7 3
  expect_pixel "-F $script: probe z" "$cx" "$cy" f0fff0
  stop_circuit
done
finish
