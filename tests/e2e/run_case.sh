#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Runs one end-to-end case and compares standard output, standard error and
# the exit status with the case's golden files.
#   run_case.sh <case>.cmd <build dir>
# The .cmd file holds one line: the circuit name (a program built from
# e2e/circuits/<name>.cpp, or 1-bit-ALU) followed by its arguments.
# With KIRVAN_UPDATE_GOLDEN=1 the golden files are rewritten instead.
set -u
case_file=$1
build=$2
base=${case_file%.cmd}
read -r circuit args <"$case_file"
if [ "$circuit" = 1-bit-ALU ]; then program=$build/1-bit-ALU; else program=$build/tests/e2e_$circuit; fi
[ -x "$program" ] || { echo "no program $program"; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Cases run from their own directory so that relative file arguments work.
(cd "$(dirname "$case_file")" && eval "exec \"$program\" $args" >"$out/stdout" 2>"$out/stderr" </dev/null)
echo $? >"$out/status"

if [ "${KIRVAN_UPDATE_GOLDEN:-0}" = 1 ]; then
  for s in stdout stderr status; do cp "$out/$s" "$base.$s"; done
  echo "updated $base"
  exit 0
fi
fail=0
for s in stdout stderr status; do
  if ! diff -u "$base.$s" "$out/$s" >"$out/diff" 2>&1; then
    echo "--- $s differs for $(basename "$base")"
    head -n 60 "$out/diff"
    fail=1
  fi
done
exit $fail
