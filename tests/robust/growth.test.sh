#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Inputs that grow: a vector file's test lines and header names are checked
# for repeats in constant time, and nested modules cost what their positions
# hold. The bounds are generous (a slow machine passes, a quadratic reading
# does not): 100,000 test lines took 17.5 s, 200,000 repeated names 6.3 s,
# and doubling the depth of nested modules multiplied the time by eleven.
. "$(dirname "$0")/lib.sh"
deep=$build/tests/e2e_robust_deep_modules

# seconds <command...>: the wall time of a run, in hundredths of a second.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
  status=$?
  end=$(date +%s%N)
  elapsed=$(((end - start) / 10000000))
}

# within <what> <hundredths> <command...>
within() {
  local what=$1 bound=$2
  shift 2
  seconds "$@"
  if [ "$elapsed" -le "$bound" ]; then echo "ok: $what ($elapsed/100 s)"; else fail "$what took $elapsed/100 s"; fi
}

{
  echo "c a b y x z c_out"
  for i in $(seq 1 100000); do printf 'test t%d\n0 0 0 0 0 0 0\n' "$i"; done
} >"$tmp/tests.vectors"
within "100,000 test lines" 500 "$alu" -X -v "$tmp/tests.vectors"
expect_equal "100,000 test lines: all judged" "$(tail -n 1 "$tmp/out")" "100000 passed, 0 failed"

{
  for i in $(seq 1 200000); do printf 'c '; done
  echo
} >"$tmp/names.vectors"
within "200,000 repeated names" 300 "$alu" -X -v "$tmp/names.vectors"
expect_equal "repeated names: each one reported" "$(grep -c 'column "c" is named twice$' "$tmp/err")" 199999
expect_equal "repeated names: refused" "$status" 1

# The fastest of two runs at each depth, so that a busy moment does not count.
fastest() {
  local best=
  for _ in 1 2; do
    seconds env KIRVAN_TEST_DEPTH="$1" "$deep" -X -T 10
    [ -z "$best" ] || [ "$elapsed" -lt "$best" ] && best=$elapsed
  done
  echo "$best"
}
small=$(fastest 2000)
large=$(fastest 4000)
expect_equal "4,000 nested modules: built and run" "$(grep Probe "$tmp/err")" \
  "Time = 0  Probe for y at 1c  Value = UNINITIALIZED
Time = 0  Probe for y at 1c  Value = UNINITIALIZED
Time = 7  Probe for y at 1c  Value = XXX"
# Positions grow with the depth, so twice as deep costs four times as much.
if [ $((large)) -le $((6 * (small + 5))) ]; then
  echo "ok: twice as deep costs $large/$small as much"
else
  fail "twice as deep costs $large/$small as much"
fi
finish
