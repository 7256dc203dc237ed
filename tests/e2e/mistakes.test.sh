#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Students' mistakes and what each one reports: the circuit of mistake n is
# case n of tests/e2e/circuits/mistakes.cpp, run headless with -u 0 n. Each
# row gives the exit status and the two lines that must follow each other on
# standard error: the diagnostic and its location line.
#   mistakes.test.sh <build dir>
set -u
program=$1/tests/e2e_mistakes
src=tests/e2e/circuits/mistakes.cpp
fail=0

expect() {
  local n=$1 status=$2 first=$3 second=$4
  local err
  err=$("$program" -X -T 200 -u 0 "$n" 2>&1 >/dev/null </dev/null)
  local got=$?
  if [ "$got" != "$status" ]; then
    echo "mistake $n: status $got, expected $status"
    fail=1
  fi
  if ! grep -qxF -- "$first" <<<"$err"; then
    echo "mistake $n: missing line: $first"
    printf '%s\n' "$err" | head -n 20
    fail=1
    return
  fi
  local next
  next=$(grep -xF -A1 -- "$first" <<<"$err" | sed -n 2p)
  if [ "$next" != "$second" ]; then
    echo "mistake $n: after \"$first\""
    echo "  expected: $second"
    echo "  got:      $next"
    fail=1
  fi
}

expect 1 1 \
  "I/O length error--Adder  at 3b-6b dataIn.length = 9 out.length = 5" \
  "$src:13: error: length error at 3b-6b: Adder: dataIn must be twice as long as out (out 5 bits, so dataIn 10; got 9)"
expect 1 1 \
  "1 Fatal Diagnostic(s)--Can't Continue." \
  "$src:13: error: build stopped at 3b-6b: the only error; the circuit runs once it is fixed"
expect 2 1 \
  "ERROR -- And (vector) with inputs not divisible over outputs at 2c length error:  in.length = 3 out.length = 2" \
  "$src:17: error: length error at 2c: And: in must be a whole multiple of out, one slice per out bit (out 2 bits, so in 2, 4, ...; got 3)"
expect 3 0 \
  "Bad schematic cell designation: 1zz" \
  "$src:21: warning: bad position at 1zz: a position is a cell such as \"3c\" (row, column) or a range such as \"2b-5b\", nested ones joined by \".\"; \"1zz\" is 3 characters long; one character per row or column: rows 1 to 9 (letters a, b, ... for more rows), columns a, b, ... (component labelled a)"
expect 4 0 \
  "Warning -- signal[2] a[0] has no driver, cmp = 0 Not at 1b has unconnected DATA input, position = 0" \
  "$src:24: warning: undriven input at 1b: Not DATA input 0 reads a[0] (declared at $src:9), which no component drives"
expect 5 0 \
  "Warning -- signal[4] y[0] has 2 driving outputs: cmp = 2 Not at 1b, cmp = 3 Not at 2b" \
  "$src:31: warning: multiple drivers at 2b: Not drives y[0], which Not at 1b ($src:30) drives already; a signal takes one driving output, or tri-state buffers (Tsb) only"
expect 6 0 \
  "Warning -- key 'a' is bound to cmp = 0 a:a at 1a and to cmp = 1 a:b at 2a; it reaches cmp = 0 only" \
  "$src:36: warning: shared key at 2a: a:b: key 'a' already operates a:a at 1a ($src:35), so this one never responds; give each switch and pulser a key of its own"
expect 7 0 \
  "Warning -- schematic grid at the top level mixes digits and letters as row labels: it spans 50 rows, 47 of them empty; widened by cmp = 3 y at b2" \
  "$src:43: warning: mixed labels at b2: y uses letters as row labels where the others use digits; a position is row then column, as in \"2b\" (row 2, column b)"
expect 7 0 \
  "Warning -- schematic grid at the top level mixes digits and letters as column labels: it spans 49 columns, 46 of them empty; widened by cmp = 3 y at b2" \
  "$src:43: warning: mixed labels at b2: y uses digits as column labels where the others use letters; a position is row then column, as in \"2b\" (row 2, column b)"
expect 8 1 \
  "I/O length error--Mux  at 1b dataIn.length = 3 controlIn.length = 2 out.length = 1" \
  "$src:47: error: length error at 1b: Mux: dataIn must hold 2^controlIn words as long as out (out 1 bit, controlIn 2 bits, so dataIn 4; got 3)"
expect 9 1 \
  "I/O length error--Dff() at 2a in.length = 3 out.length = 1 should be 4 & 1." \
  "$src:52: error: length error at 2a: Dff: in must be 4 bits (reset, clock, data, set from bit 0) and out 1 (got in 3, out 1)"
expect 10 0 \
  "Warning -- key 'p' is bound to cmp = 0 p:a at 1a and to cmp = 1 p at 2a; it reaches cmp = 0 only" \
  "$src:56: warning: shared key at 2a: p: key 'p' already operates p:a at 1a ($src:55), so this one never responds; give each switch and pulser a key of its own"
expect 11 0 \
  "Warning -- signal[4] y[0] has 2 driving outputs: cmp = 2 Tsb at 1b, cmp = 3 Not at 2b" \
  "$src:63: warning: multiple drivers at 2b: Not drives y[0], which Tsb at 1b ($src:62) drives already; a signal takes one driving output, or tri-state buffers (Tsb) only"
expect 12 1 \
  "  -- Signal = d sub = 5" \
  "$src:68: error: bit out of range at d: d has 4 bits, d[0] to d[3]; there is no d[5]"
expect 13 1 \
  "  -- Signal = none sub = 0" \
  "$src:72: error: bit out of range at none: none has no bits (declared with length 0); there is no none[0]"
expect 14 0 \
  "Warning -- schematic grid at the top level mixes letters and capital letters as column labels: it spans 34 columns, 32 of them empty; widened by cmp = 0 a:a at 1A" \
  "$src:75: warning: mixed labels at 1A: a:a uses capital letters as column labels where the others use letters; one character per row or column: rows 1 to 9 (letters a, b, ... for more rows), columns a, b, ..."
expect 15 0 \
  "Bad schematic cell designation: 10a" \
  "$src:79: warning: bad position at 10a: a position is a cell such as \"3c\" (row, column) or a range such as \"2b-5b\", nested ones joined by \".\"; \"10a\" is 3 characters long; one character per row or column: rows 1 to 9 (letters a, b, ... for more rows), columns a, b, ... (component labelled a:a)"
exit $fail
