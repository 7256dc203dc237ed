#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# What kirvan-run and -n say when they cannot go on: each case's standard
# error, standard output and status, exactly.
#   errors.test.sh <build>
set -u
build=$(cd "${1:?usage: errors.test.sh <build>}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/../checks.sh"
cd "$tmp" || exit 1
export PATH=$build:$build/tests:$PATH

# check <what> <expected stderr> <expected status> <command...>; nothing may
# reach standard output but the key legend of a run that got that far.
check() {
  local what=$1 want_err=$2 want_status=$3
  shift 3
  "$@" >out 2>err </dev/null
  local status=$?
  expect "$what: standard error" "$(cat err)" "$want_err"
  expect "$what: status" "$status" "$want_status"
}

printf '{"kirvan-netlist": 1, "program": "x", "signals": [], "components": [}' >broken.json
printf '{"kirvan-netlist": 3}' >future.json
1-bit-ALU -X -n alu.json -E >/dev/null 2>&1

check "no netlist named" "usage: kirvan-run NETLIST.json [options of the circuit program]" 1 \
  kirvan-run
check "a missing file" "missing.json: No such file or directory" 1 kirvan-run missing.json
check "a folder" "$tmp: Is a directory" 1 kirvan-run "$tmp"
check "not JSON" \
  "broken.json: line 1, column 69: not JSON: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal" \
  1 kirvan-run broken.json
expect "not JSON: nothing on standard output" "$(cat out)" ""
check "a later version" \
  "future.json: /kirvan-netlist: version 3 is not one this program reads (it reads 1)" 1 \
  kirvan-run future.json -X
check "the dump onto the netlist it runs" \
  "-w alu.json: is the netlist this run reads; it is not overwritten" 1 \
  kirvan-run alu.json -X -w alu.json
check "the netlist onto the program" "-n $build/1-bit-ALU: is this program; it is not overwritten" 1 \
  1-bit-ALU -X -n "$build/1-bit-ALU"
check "the netlist onto a folder" "-n .: Is a directory" 1 1-bit-ALU -X -n .
check "the netlist onto the dump" "-w same.json: is also the file of -n; name two files" 1 \
  1-bit-ALU -X -w same.json -n same.json
check "a kind of the circuit's own" \
  "tests/e2e/circuits/found_small.cpp:38: error: own component kind at 1a: component 0 labelled \"SRC\" (position \"1a\") has callbacks or an icon that are not the library's; a netlist (-n) holds only the library's component kinds" \
  1 e2e_found_small -X -E -n own.json
[ -e own.json ] && fail "a kind of the circuit's own: a netlist was written"
check "-n -E stops after writing" "There are 18 components.
There are 16 signals." 0 1-bit-ALU -X -E -n written.json
expect "-n -E: the netlist is the program's" "$(cmp written.json alu.json && echo same)" same

[ "$failures" -eq 0 ]
