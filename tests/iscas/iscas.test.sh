#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# One ISCAS circuit against the reference: reference.py evaluates the netlist
# in plain Boolean logic and writes the vector file (fixed seed), the circuit
# program converted from the same netlist runs it headless, and every row must
# pass: status 0 and the summary "<rows> passed, 0 failed".
#
# With --flipped, the test also shows it can fail: a copy of the file with one
# expected bit flipped (the last column, an output, of the middle row) must
# fail exactly that row, "<rows - 1> passed, 1 failed", status 1.
#   iscas.test.sh <circuit program> <netlist.bench> [--flipped]
set -u
program=${1:?usage: iscas.test.sh <circuit program> <netlist.bench> [--flipped]}
netlist=${2:?usage: iscas.test.sh <circuit program> <netlist.bench> [--flipped]}
flipped=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/../checks.sh"

# Runs the program on a vector file; prints the status, then the verdict lines.
grade() {
  "$program" -X -v "$1" >"$tmp/stdout" 2>"$tmp/stderr" </dev/null
  echo "status $?"
  grep -E '^vector [0-9]+: failed|^[0-9]+ passed, [0-9]+ failed' "$tmp/stdout"
}

vectors=$tmp/expected.vectors
python3 "$here/reference.py" "$netlist" >"$vectors" || {
  echo "FAIL: reference.py could not evaluate $netlist"
  exit 1
}
# Lines that are neither blank nor a comment: the header, then the rows.
rows=$(grep -cvE '^[[:space:]]*(#|$)' "$vectors")
rows=$((rows - 1))
name=$(basename "$netlist" .bench)

got=$(grade "$vectors")
expect "$name: $rows rows as the reference computed them" "$got" \
  "$(printf 'status 0\n%s passed, 0 failed' "$rows")"
if [ "$failures" -gt 0 ]; then
  echo "trace of the run (first 20 lines of standard error):"
  head -n 20 "$tmp/stderr"
fi

if [ "$flipped" = --flipped ]; then
  row=$(((rows + 1) / 2))
  awk -v row="$row" '
    /^[[:space:]]*(#|$)/ { print; next }
    !header { header = 1; column = $NF; print; next }
    { n++ }
    n == row { $NF = 1 - $NF; print "flipped", column, $NF, 1 - $NF > "/dev/stderr" }
    { print }' "$vectors" >"$tmp/flipped.vectors" 2>"$tmp/flip"
  read -r _ column want was <"$tmp/flip"
  got=$(grade "$tmp/flipped.vectors" | sed -E 's/ at time [0-9]+$/ at time T/')
  expect "$name: row $row with $column flipped fails, and only that row" "$got" \
    "$(printf 'status 1\nvector %s: failed: %s expected %s, got %s at time T\n%s passed, 1 failed' \
      "$row" "$column" "$want" "$was" "$((rows - 1))")"
fi

[ "$failures" -eq 0 ]
