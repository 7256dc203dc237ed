#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# "b = a;" between two signals connects nothing: it must not compile, and
# the compiler's note must show the student the line that says what to write.
#   assignment.test.sh <C++ compiler> <header dir>
set -u
compiler=$1
headers=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/circuit.cpp" <<'CIRCUIT'
#include "kirvan.h"
void simnet() {
  Signal a(1, "a"), b(1, "b");
  b = a;
}
CIRCUIT
export LC_ALL=C # the compiler's plain quotes
if "$compiler" -std=c++17 -fsyntax-only -I"$headers" "$tmp/circuit.cpp" >"$tmp/raw" 2>&1; then
  echo "b = a; compiled"
  exit 1
fi
# The header's line numbers come and go with its edits.
sed 's/^ *[0-9]* |/ |/' "$tmp/raw" >"$tmp/out"
fail=0
for line in \
  "$tmp/circuit.cpp:4:7: error: use of deleted function 'kirvan::Signal& kirvan::Signal::operator=(const kirvan::Signal&)'" \
  " |   Signal &operator=(const Signal &) = delete; // Signal b = a; names a's signals; a gate drives b"; do
  if ! grep -qxF -- "$line" "$tmp/out"; then
    echo "missing: $line"
    fail=1
  fi
done
[ $fail = 0 ] || cat "$tmp/out"
exit $fail
