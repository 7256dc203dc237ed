#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Value change dumps checked by GTKWave's own reader: for every way a run can
# end, vcd2fst must accept the dump, and fst2vcd of the result must list the
# same changes (time, scoped signal name, level) as the dump itself.
#   vcd_roundtrip.test.sh <build dir> <source dir>
set -u
build=${1:?usage: vcd_roundtrip.test.sh <build dir> <source dir>}
source_dir=${2:?usage: vcd_roundtrip.test.sh <build dir> <source dir>}
command -v vcd2fst >/dev/null && command -v fst2vcd >/dev/null ||
  { echo "vcd2fst and fst2vcd are missing (Debian package gtkwave; scripts/setup installs it)"; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# One line per change: time, signal with its scopes, level; sorted.
changes() {
  awk '
    /^\$scope / { path = path $3 "."; next }
    /^\$upscope/ { sub(/[^.]*\.$/, "", path); next }
    /^\$var / { name[$4] = path $5; next }
    /^\$enddefinitions/ { body = 1; next }
    !body { next }
    /^#[0-9]+$/ { time = substr($0, 2); next }
    /^b[01xz]+ / { print time, name[$2], substr($1, 2); next }
    /^[01xz][^ ]+$/ { print time, name[substr($0, 2)], substr($0, 1, 1) }
  ' "$1" | sort
}

# name | expected status | program | arguments
runs="alu_quiet|0|1-bit-ALU|-X -k 100:a,200:b,300:c,400:1,500:0
alu_f10|0|1-bit-ALU|-X -k 100:a,115:F10
alu_stop_time|0|1-bit-ALU|-X -T 130 -k 100:a
alu_restart|0|1-bit-ALU|-X -k 100:a,200:F1,300:b
stop_component|0|tests/e2e_ssi_stop|-X
fatal_after_build|1|tests/e2e_ssi_probebyte_width|-X -T 100
counter_vectors|0|counter4|-X -v $source_dir/circuits/counter4.vectors"

while IFS='|' read -r name status program args; do
  vcd=$tmp/$name.vcd
  # shellcheck disable=SC2086
  "$build/$program" $args -w "$vcd" >/dev/null 2>"$tmp/$name.err" </dev/null
  got=$?
  [ "$got" = "$status" ] || fail "$name: status $got, expected $status"
  [ -s "$vcd" ] || { fail "$name: no dump"; continue; }
  [ "$(tail -c 1 "$vcd" | od -An -c | tr -d ' ')" = '\n' ] || fail "$name: the dump ends mid-line"
  grep -qx '\$enddefinitions \$end' "$vcd" || fail "$name: no end of the declarations"
  vcd2fst "$vcd" "$tmp/$name.fst" >"$tmp/$name.log" 2>&1 || { fail "$name: vcd2fst refused it"; cat "$tmp/$name.log"; continue; }
  fst2vcd "$tmp/$name.fst" >"$tmp/$name.back.vcd" 2>>"$tmp/$name.log" || { fail "$name: fst2vcd failed"; continue; }
  changes "$vcd" >"$tmp/$name.changes"
  changes "$tmp/$name.back.vcd" >"$tmp/$name.back.changes"
  if ! diff -u "$tmp/$name.changes" "$tmp/$name.back.changes" >"$tmp/$name.diff"; then
    fail "$name: GTKWave reads other changes"
    head -n 20 "$tmp/$name.diff"
  fi
  echo "ok: $name ($(wc -l <"$tmp/$name.changes") changes)"
done <<<"$runs"

# Spot checks of what the dumps say, by hand from the timing rules: a press
# of a at 100 gives a XXX at 107 and ONE at 110; z, through the adder and the
# multiplexer, XXX at 127 and ONE at 137.
expect_change() {
  grep -Fqx "$2" "$tmp/$1.changes" || fail "$1: no change '$2'"
}
expect_change alu_quiet '110 1-bit-ALU.a[0] 1'
expect_change alu_quiet '137 1-bit-ALU.One_Bit_ALU.z[0] 1'
expect_change alu_quiet '240 1-bit-ALU.One_Bit_ALU.Full_Adder.c_out[0] 1'
last_time() { cut -d' ' -f1 "$tmp/$1.changes" | sort -n | tail -n 1; }
# F10 at 115 ends the run at its time: the changes of 114 are the last, and
# those queued for 117 (Out_Not XXX) are never applied.
expect_change alu_f10 '110 1-bit-ALU.a[0] 1'
[ "$(last_time alu_f10)" = 114 ] || fail "alu_f10: changes after 114"
# The stop time 130: the last applied events are the first after it, at 137.
[ "$(last_time alu_stop_time)" = 137 ] || fail "alu_stop_time: last change not at 137"
# The restart at 200 continues at 138, one after the last stamp (137).
expect_change alu_restart '138 1-bit-ALU.a[0] x'
expect_change alu_restart '148 1-bit-ALU.a[0] 0'
# Ended before the run started: every signal still UNINITIALIZED at 0, the
# two constants and the seven bits of d as one vector.
[ "$(grep -Evc '^0 [^ ]+ x+$' "$tmp/fatal_after_build.changes")" = 0 ] ||
  fail "fatal_after_build: levels other than x"
[ "$(cut -d' ' -f2,3 "$tmp/fatal_after_build.changes" | tr '\n' ' ')" = \
  "e2e_ssi_probebyte_width.One[0] x e2e_ssi_probebyte_width.Zero[0] x e2e_ssi_probebyte_width.d xxxxxxx " ] ||
  fail "fatal_after_build: not the constants and the 7 bits of d"
# A four-bit handle is one vector variable, most significant bit first.
grep -qx '\$var wire 4 . q \[3:0\] \$end' "$tmp/counter_vectors.vcd" ||
  fail "counter: q is not one 4-bit vector"
# The counter's q as GTKWave reads it back, sampled at each change of clk
# (before the edge takes effect), as numbers: it counts from 0 to 15 and
# wraps to 0; the count to 1 that follows is reset before clk changes again.
counts=$(awk '
  /^\$scope / { path = path $3 "."; next }
  /^\$upscope/ { sub(/[^.]*\.$/, "", path); next }
  /^\$var / { name[$4] = path $5; next }
  /^b[01xz]+ / && name[$2] == "counter4.Counter4.q" { q = substr($1, 2); next }
  /^[01xz]/ && name[substr($0, 2)] == "counter4.clk[0]" && q ~ /^[01]+$/ {
    n = 0
    for (i = 1; i <= length(q); i++) n = n * 2 + substr(q, i, 1)
    print n
  }' "$tmp/counter_vectors.back.vcd" | uniq | tr '\n' ' ')
[ "$counts" = "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0 " ] || fail "counter: q counts '$counts'"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
