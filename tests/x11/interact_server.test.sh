#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The window's life: a window laid over the picture and taken away again
# leaves it repainted as before, and killing the X server mid-run ends the
# program instead of leaving it hanging.
. "$(dirname "$0")/interact_lib.sh"

start_x
start_demo -t
key a ctrl+l
before=$(picture_sum)
xmessage -geometry 400x300+300+200 "covering" 2>/dev/null &
cover=$!
timeout 10 xdotool search --sync --name '^xmessage$' >/dev/null
settle
expect_differ "covered" "$(picture_sum)" "$before"
kill "$cover"
wait "$cover" 2>/dev/null
settle
expect_equal "uncovered and repainted" "$(picture_sum)" "$before"

kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
wait_for_circuit
# The run ends with the reason, and its status says it failed.
expect_equal "status after the server went away" "$status" 1
expect_equal "standard error" "$(circuit_stderr)" "There are 18 components.
There are 16 signals.
lost the X display $DISPLAY"

# Lost mid-way through the vectors: the rows so far stand, the rest count as
# failed, and the dump so far is complete. Slowed (-K 0000: 16 ms a pass) so
# that the vectors take seconds.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
start_x
vcd=$harness_tmp/lost.vcd
start_circuit "$build/1-bit-ALU" -K 0000 -v "$source_dir/circuits/1-bit-ALU.vectors" -w "$vcd" || finish
sleep 1
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
wait_for_circuit
expect_equal "status with vectors" "$status" 1
expect_equal "the loss reported" "$(grep -c '^lost the X display' "$err")" 1
summary=$(tail -n 1 "$out")
passed=$(grep -c ': passed$' "$out")
not_reached=$(grep -c ': failed: the run ended at time' "$out")
expect_equal "summary" "$summary" "$passed passed, $not_reached failed"
[ "$passed" -gt 0 ] && [ "$not_reached" -gt 0 ] || fail "rows passed $passed, not reached $not_reached"
expect_equal "dump ends with a whole line" "$(tail -c 1 "$vcd" | od -An -c | tr -d ' ')" '\n'
grep -qx '\$enddefinitions \$end' "$vcd" || fail "the dump has no declarations"
finish
