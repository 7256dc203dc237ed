#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# A repaint shows what is true now. A free-running clock is halted with Down
# at some moment, three times: Control-l then redraws the very picture the
# halt left, the clock's pane and the time line of -t included. While
# halted, F6 shows the time line at once and takes it away at once.
. "$(dirname "$0")/interact_lib.sh"

clock=$build/tests/e2e_ssi_clock

# Halts the running clock (the picture then stands still).
halt() {
  xdotool key Down
  settle
}
resume() {
  xdotool key Down
  sleep 0.3
}

start_x
start_circuit "$clock" -t || exit 1
for trial in 1 2 3; do
  halt
  halted=$(picture_sum)
  key ctrl+l
  expect_equal "trial $trial: Control-l while halted" "$(picture_sum)" "$halted"
  resume
done
stop_circuit

start_circuit "$clock" || exit 1
halt
without=$(picture_sum)
key F6
with=$(picture_sum)
expect_differ "F6 on while halted" "$with" "$without"
key F6
expect_equal "F6 off while halted" "$(picture_sum)" "$without"
key ctrl+l
expect_equal "Control-l after F6 off" "$(picture_sum)" "$without"
finish
