#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Installs the library into a scratch prefix and builds a user's circuit
# against it twice, with pkg-config and with find_package; both programs must
# trace the same headless run. KIRVAN_USER_FLAGS adds compiler flags to both
# builds (the sanitizers' runtime, when the library was built with them).
#   install.test.sh <source dir> <build dir>
set -eu
src=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
here=$(dirname "$0")
export PKG_CONFIG_PATH=$work/prefix/lib/pkgconfig
flags=${KIRVAN_USER_FLAGS:-}
g++ -std=c++17 $flags "$here/circuit.cpp" -o "$work/with-pkg-config" $(pkg-config --cflags --libs kirvan)
cmake -S "$here" -B "$work/user" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/user" >/dev/null
expected="There are 3 components.
There are 4 signals.
Time = 0  Probe for y at 1c  Value = UNINITIALIZED
Time = 0  Probe for y at 1c  Value = UNINITIALIZED
Time = 7  Probe for y at 1c  Value = XXX
Time = 20  Probe for y at 1c  Value = ONE"
for program in "$work/with-pkg-config" "$work/user/user_circuit"; do
  got=$("$program" -X 2>&1 >/dev/null)
  if [ "$got" != "$expected" ]; then
    echo "unexpected trace from $program:"
    echo "$got"
    exit 1
  fi
done
