#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# A library built without X11: a run that would open a window says what to
# use instead and fails before the circuit is built; writing the netlist
# with -n -E opens none and runs.
#   no_window.test.sh <circuit program>
set -u
err=$(mktemp)
netlist=$(mktemp)
trap 'rm -f "$err" "$netlist"' EXIT
"$1" -T 100 >/dev/null 2>"$err"
status=$?
expected="this Kirvan was built without X11: use -b PORT to see the schematic in a browser, or -X to run without a window"
if [ "$status" -ne 1 ] || [ "$(cat "$err")" != "$expected" ]; then
  echo "FAIL: status $status (wanted 1), standard error:" >&2
  cat "$err" >&2
  exit 1
fi
rm -f "$netlist"
"$1" -n "$netlist" -E >/dev/null 2>"$err"
status=$?
if [ "$status" -ne 0 ] || [ ! -s "$netlist" ]; then
  echo "FAIL: -n -E: status $status (wanted 0) and an empty netlist, standard error:" >&2
  cat "$err" >&2
  exit 1
fi
