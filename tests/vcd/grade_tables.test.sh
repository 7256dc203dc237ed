#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The example circuits graded by their vector files, headless and with a
# window: the ALU's full truth table (32 rows) and the counter's 16 counts
# (37 rows) all pass, status 0; the same ALU table against an ALU whose OR is
# read as AND (the vector file's OR rows changed) fails with status 1.
#   grade_tables.test.sh <build dir> <source dir>
set -u
build=${1:?usage: grade_tables.test.sh <build dir> <source dir>}
source_dir=${2:?usage: grade_tables.test.sh <build dir> <source dir>}
tmp=$(mktemp -d)
. "$(dirname "$0")/../checks.sh"

# Lines after the key legend, and the status, of one graded run.
grade() {
  local program=$1 vectors=$2
  shift 2
  "$build/$program" "$@" -v "$vectors" >"$tmp/stdout" 2>"$tmp/stderr" </dev/null
  echo "status $?"
  sed '1,/<-- UNINITIALIZED signal/d' "$tmp/stdout" | sed '/^$/d'
}

all_passed() {
  local n
  echo "status 0"
  for n in $(seq "$1"); do echo "vector $n: passed"; done
  echo "$1 passed, 0 failed"
}

alu=$source_dir/circuits/1-bit-ALU.vectors
counter=$source_dir/circuits/counter4.vectors

expect "ALU truth table, headless" "$(grade 1-bit-ALU "$alu" -X)" "$(all_passed 32)"
expect "counter, headless" "$(grade counter4 "$counter" -X)" "$(all_passed 37)"

# Rows 25 to 32 select a OR b (y x = 1 1), c a b counting from 000 to 111;
# expecting AND there fails the rows where exactly one of a and b is 1: 26,
# 27, 30 and 31 (c a b = 001, 010, 101, 110).
awk 'BEGIN { row = 0 }
  /^[01] / { row++ }
  /^[01] / && row > 24 { $6 = ($2 == 1 && $3 == 1) ? 1 : 0 }
  { print }' "$alu" >"$tmp/and-for-or.vectors"
got=$(grade 1-bit-ALU "$tmp/and-for-or.vectors" -X)
expect "wrong OR rows fail" "$(echo "$got" | grep -c ': failed: z expected 0, got 1 at time ')" 4
expect "failed rows" "$(echo "$got" | grep ': failed' | cut -d: -f1 | tr '\n' ' ')" \
  "vector 26 vector 27 vector 30 vector 31 "
expect "summary and status" "$(echo "$got" | sed -n '1p;$p' | tr '\n' ' ')" "status 1 28 passed, 4 failed "

# With a window the picture follows the run, and the result is the same.
if command -v Xvfb >/dev/null && [ -x "$build/tests/x11/xpixels" ]; then
  # shellcheck source=../x11/lib.sh
  source "$source_dir/tests/x11/lib.sh" "$build"
  start_x
  expect "ALU truth table, with a window" "$(grade 1-bit-ALU "$alu")" "$(all_passed 32)"
  # Probes paint their panes instead of tracing: only the counts are written.
  expect "standard error with a window" "$(cat "$tmp/stderr")" \
    "$(printf 'There are 18 components.\nThere are 16 signals.')"
else
  fail "no Xvfb or xpixels for the run with a window"
fi

rm -rf "$tmp"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
