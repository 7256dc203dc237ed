#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The demonstration's truth table, key by key: after each press the probe
# panes of z and c_out show the levels the one-bit ALU must give.
. "$(dirname "$0")/interact_lib.sh"

one=008000
zero=f0fff0
# Centres of the probe panes in the default 1025 x 825 window.
z_pane=(853 293)
c_out_pane=(853 58)

expect_outputs() { # after, z, c_out
  expect_equal "z and c_out after $1" "$(pixel "${z_pane[@]}" "${c_out_pane[@]}" | paste -sd' ')" "$2 $3"
}

start_x
start_demo
expect_outputs start $zero $zero

# Key, then z and c_out. Select y x: 00 sum, 01 NOT a, 10 a AND b, 11 a OR b.
steps=(
  "a $one $zero"  # a=1 b=0 c=0, sum
  "b $zero $one"  # a=1 b=1
  "c $one $one"   # a=1 b=1 c=1
  "1 $one $one"   # y=1: a AND b
  "0 $one $one"   # y=1 x=1: a OR b
  "a $one $one"   # a=0: 0 OR 1
  "1 $one $one"   # y=0 x=1: NOT a
  "b $one $zero"  # b=0: NOT a, carry of 0 0 1
  "a $zero $one"  # a=1: NOT a
  "1 $one $one"   # y=1 x=1: 1 OR 0
  "0 $zero $one"  # y=1 x=0: 1 AND 0
  "c $zero $zero" # c=0
  "1 $one $zero"  # y=0 x=0: sum of 1 0 0
)
for step in "${steps[@]}"; do
  read -r k z c_out <<<"$step"
  key "$k"
  expect_outputs "$k" "$z" "$c_out"
done

expect_equal "standard error" "$(circuit_stderr)" "There are 18 components.
There are 16 signals."
finish
