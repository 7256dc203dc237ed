#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Outside the run loop nothing may outlive a signal or lose the console:
# one SIGTERM or SIGINT ends a program blocked opening a FIFO for -w, -v or
# -s, or busy building a large circuit, at once and by that signal, leaving
# no temporary file; memory running out in the build ends with one message
# after the lines already written, and status 1.
. "$(dirname "$0")/lib.sh"
deep=$build/tests/e2e_robust_deep_modules

# ends_by <signal> <what>: sends the signal to the background program, which
# must end by it within five seconds.
ends_by() {
  kill -s "$1" "$background_pid"
  for _ in $(seq 50); do
    kill -0 "$background_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$background_pid" 2>/dev/null; then
    fail "$2: still running five seconds after SIG$1"
    kill -s KILL "$background_pid"
  fi
  wait_background
  expect_equal "$2: ended by SIG$1" "$status" $((128 + $(kill -l "$1")))
}

mkfifo "$tmp/fifo"
while IFS='|' read -r what signal args; do
  # shellcheck disable=SC2086 # the arguments are words
  start_background "$alu" -X -T 100 ${args//FIFO/$tmp/fifo}
  sleep 0.5
  ends_by "$signal" "$what"
  expect_equal "$what: no temporary file left" "$(leftovers)" 0
done <<'CASES'
blocked opening the -w FIFO|TERM|-w FIFO
blocked opening the -v FIFO|INT|-v FIFO
blocked opening the -s FIFO after the run|TERM|-s FIFO
CASES

# Deep enough to take seconds to build.
KIRVAN_TEST_DEPTH=6000 start_background "$deep" -X -T 10
sleep 0.5
ends_by TERM "building a large circuit"

# The sanitizers reserve more address space than any limit below leaves.
if grep -q '^KIRVAN_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "skipped under the sanitizers: memory limits"
  finish
fi
legend=$("$deep" -X -E 2>/dev/null)
(
  ulimit -v 300000
  KIRVAN_TEST_DEPTH=30000 exec "$deep" -X -T 10 >"$tmp/out" 2>"$tmp/err"
)
expect_equal "out of memory in the build: status" "$?" 1
expect_equal "out of memory in the build: the lines already written" "$(cat "$tmp/out")" "$legend"
if grep -Eqx 'Kirvan: not enough memory to build the circuit \([0-9]+ bytes\)' "$tmp/err" &&
  [ "$(wc -l <"$tmp/err")" = 1 ]; then
  echo "ok: out of memory in the build: one message"
else
  fail "out of memory in the build: $(cat "$tmp/err")"
fi
finish
