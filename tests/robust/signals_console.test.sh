#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Ending a run by a signal, and the console while a run is busy: SIGINT,
# SIGTERM and SIGHUP end the run at the next pass with the dump complete (and
# readable by GTKWave's vcd2fst) and the process ends by that signal; on a
# terminal standard output and standard error come out in the order written;
# off a terminal the console still goes out while the run is busy, so even a
# run killed with SIGKILL leaves its trace.
. "$(dirname "$0")/lib.sh"
command -v vcd2fst >/dev/null || { echo "vcd2fst is missing (Debian package gtkwave)"; exit 2; }
clock=$build/tests/e2e_ssi_clock

for sig in INT TERM HUP; do
  vcd=$tmp/$sig.vcd
  echo "an earlier dump" >"$vcd"
  start_background "$clock" -X -T 100000000000 -w "$vcd"
  sleep 0.5
  kill -s "$sig" "$background_pid"
  wait_background
  expect_equal "SIG$sig: ended by the signal" "$status" $((128 + $(kill -l "$sig")))
  grep -q ": the run ended at time [0-9]*$" "$tmp/err" || fail "SIG$sig: no word of the end"
  [ "$(tail -c 1 "$vcd" | od -An -c | tr -d ' ')" = '\n' ] || fail "SIG$sig: the dump ends mid-line"
  grep -qx '\$enddefinitions \$end' "$vcd" || fail "SIG$sig: the dump was not put in place"
  if vcd2fst "$vcd" "$tmp/$sig.fst" >"$tmp/vcd2fst.log" 2>&1; then
    echo "ok: SIG$sig: vcd2fst reads the dump"
  else
    fail "SIG$sig: vcd2fst refused the dump"
  fi
  # The dump's last stamp is the time the run ended at, or the pass after.
  last=$(grep '^#' "$vcd" | tail -n 1 | tr -d '#')
  ended=$(sed -n 's/.*the run ended at time \([0-9]*\)$/\1/p' "$tmp/err")
  [ "$last" -ge "$ended" ] 2>/dev/null || fail "SIG$sig: last stamp $last before the end $ended"
done
expect_equal "no temporary file left" "$(leftovers)" 0

# A second signal ends the program at once: delivered together to a stopped
# run, the first handled asks for the end and the second ends the program
# by its signal before another pass. The unfinished dump is removed and the
# earlier one stays.
echo "an earlier dump" >"$tmp/twice.vcd"
start_background "$clock" -X -T 100000000000 -w "$tmp/twice.vcd"
sleep 0.3
kill -s STOP "$background_pid"
kill -s INT "$background_pid"
kill -s TERM "$background_pid"
kill -s CONT "$background_pid"
wait_background
case $status in 130 | 143) echo "ok: two signals: ended by a signal" ;; *) fail "two signals: status $status" ;; esac
expect_equal "two signals: ended before another pass" "$(grep -c 'the run ended' "$tmp/err")" 0
expect_equal "two signals: the earlier dump kept" "$(cat "$tmp/twice.vcd")" "an earlier dump"
expect_equal "two signals: no temporary file left" "$(leftovers)" 0

# With -v the rows not reached count as failed and the summary is written.
start_background "$alu" -X -K 0000000 -v "$vectors"
sleep 1
kill -s INT "$background_pid"
wait_background
expect_equal "SIGINT with vectors: ended by the signal" "$status" 130
passed=$(grep -c ': passed$' "$tmp/out")
not_reached=$(grep -c ': failed: the run ended at time' "$tmp/out")
expect_equal "SIGINT with vectors: summary" "$(tail -n 1 "$tmp/out")" "$passed passed, $not_reached failed"
[ "$not_reached" -gt 0 ] || fail "SIGINT with vectors: every row reached"

# Off a terminal: slowed to 128 ms a pass, the probe lines still come out
# while the run goes on, and survive a SIGKILL. Where the file system has
# unnamed files, the unfinished dump leaves nothing behind either.
start_background "$clock" -X -K 0000000 -T 100000 -w "$tmp/killed.vcd"
sleep 1.5
kill -0 "$background_pid" || fail "the slowed run ended early"
lines=$(grep -c '^Time = ' "$tmp/err")
[ "$lines" -gt 0 ] && echo "ok: $lines probe lines while running" || fail "no probe line while running"
kill -KILL "$background_pid"
wait_background
[ "$(grep -c '^Time = ' "$tmp/err")" -ge "$lines" ] || fail "lines lost at SIGKILL"
if python3 -c 'import os, sys; os.open(sys.argv[1], os.O_TMPFILE | os.O_WRONLY)' "$tmp" 2>/dev/null; then
  expect_equal "SIGKILL: no file left by the dump" "$(leftovers) $(ls "$tmp" | grep -c killed.vcd)" "0 0"
fi

# On a terminal (a pseudo-terminal through script): the bus conflict at time
# 0 (standard output) comes after the counts and the probe lines of time 0
# and before those of time 10 (standard error).
script -qec "$build/tests/e2e_ssi_tsb_bus -X -T 100" /dev/null </dev/null | tr -d '\r' >"$tmp/tty"
order=$(grep -e '^There are 5 components' -e '^Another Tsb' -e '^Time = 0 ' -e '^Time = 10 ' "$tmp/tty" |
  cut -c1-12 | uniq | paste -sd'|')
expect_equal "order on a terminal" "$order" "There are 5 |Time = 0  Pr|Another Tsb |Time = 10  P"
finish
