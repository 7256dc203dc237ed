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
# The I/O error handler ends the run; the platform then ends the process.
expect_equal "status after the server went away" "$status" 1
expect_equal "standard error" "$(circuit_stderr)" "There are 18 components.
There are 16 signals."
finish
