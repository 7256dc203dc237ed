#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# A window that cannot be made ends the program within seconds with a
# message and status 1; a window placed off the screen still runs; a run
# that makes no progress halts in its window with the message, and its status
# says it failed.
. "$(dirname "$0")/interact_lib.sh"

start_x
# The program's output, its status (or "hung" past the time limit).
run_limited() {
  timeout 10 "$@" >"$harness_tmp/out" 2>"$harness_tmp/err" </dev/null
  status=$?
  [ "$status" = 124 ] && status=hung
}

for geometry in 0 1000x0 65536x900 0x900+10+10; do
  run_limited "$build/1-bit-ALU" -g "$geometry"
  expect_equal "-g $geometry: status" "$status" 1
  expect_equal "-g $geometry: message" "$(cat "$harness_tmp/err")" \
    "$build/1-bit-ALU: -g $geometry: the width and height must be 1 to 32767"
done

# Off the 1280x1024 screen: mapped, never exposed; the run goes on and F10
# from the key script ends it.
run_limited "$build/1-bit-ALU" -g 1000x900+1300+0 -k 300:F10
expect_equal "off-screen window: status" "$status" 0
expect_equal "off-screen window: standard error" "$(cat "$harness_tmp/err")" "There are 18 components.
There are 16 signals."

# No progress: the window stays, halted, with the message; F10 then ends the
# run with status 1. With the window polled every second pass the million
# passes take half a minute or more.
start_circuit "$build/tests/e2e_robust_zero_delay" || exit 1
message="no progress: time 10 has not advanced for 1000000 passes; changing: c[0]"
for tries in $(seq 1500); do
  grep -qxF "$message" "$err" && break
  sleep 0.1
done
expect_equal "no progress: message" "$(grep -cxF "$message" "$err")" 1
kill -0 "$circuit_pid" 2>/dev/null || fail "no progress: the window went away"
xdotool key F10
wait_for_circuit
expect_equal "no progress: status after F10" "$status" 1
finish
