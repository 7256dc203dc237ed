#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Installs the library into a scratch prefix and builds a user's circuit
# against it with pkg-config (the headers one by one, and the umbrella
# header) and with find_package; every program must trace the same headless
# run. The package must ask for C++17 and accept a request for any earlier
# release; the installed kirvan-run must run the circuit's netlist as the circuit
# does. KIRVAN_USER_FLAGS adds compiler flags to every build (the
# sanitizers' runtime, when the library was built with them).
#   install.test.sh <source dir> <build dir> <library dir under the prefix>
set -eu
src=$1
build=$2
libdir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
here=$(dirname "$0")
export PKG_CONFIG_PATH=$work/prefix/$libdir/pkgconfig
flags=${KIRVAN_USER_FLAGS:-}
g++ -std=c++17 $flags "$here/circuit.cpp" -o "$work/with-pkg-config" $(pkg-config --cflags --libs kirvan)
g++ -std=c++17 $flags -DKIRVAN_UMBRELLA "$here/circuit.cpp" -o "$work/with-kirvan.h" \
  $(pkg-config --cflags --libs kirvan)
cmake -S "$here" -B "$work/user" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/user" >/dev/null
expected=$(cat "$here/circuit.trace") # what circuit.cpp prints with -X
for program in "$work/with-pkg-config" "$work/with-kirvan.h" "$work/user/user_circuit"; do
  got=$("$program" -X 2>&1 >/dev/null)
  if [ "$got" != "$expected" ]; then
    echo "unexpected trace from $program:"
    echo "$got"
    exit 1
  fi
done

# The installed kirvan-run runs the netlist a user's circuit writes, as the circuit would.
"$work/with-pkg-config" -X -E -n "$work/circuit.json" >/dev/null 2>&1
got=$("$work/prefix/bin/kirvan-run" "$work/circuit.json" -X 2>&1 >/dev/null)
if [ "$got" != "$expected" ]; then
  echo "unexpected trace from the installed kirvan-run:"
  echo "$got"
  exit 1
fi

# The web view's server is a module the installed programs load for -b from
# the installation; without -b nothing of it, nor its HTTP library, is loaded.
serves() { # <program> <arguments...>: prints the address within 10 s
  "$@" -X -b 0 -T 100 >/dev/null 2>"$work/web.err" &
  local pid=$! tries
  for ((tries = 0; tries < 100; tries++)); do
    grep -q '^schematic at http://127\.0\.0\.1:[0-9]*/?token=[0-9a-f]\{32\}$' "$work/web.err" && break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  [ "$tries" -lt 100 ] || { echo "no address from $*:"; cat "$work/web.err"; exit 1; }
}
for program in "$work/with-pkg-config" "$work/user/user_circuit"; do
  serves "$program"
  if readelf -d "$program" | grep -q 'NEEDED.*httplib'; then
    echo "$program loads the HTTP library at its start"
    exit 1
  fi
done
serves "$work/prefix/bin/kirvan-run" "$work/circuit.json"
mv "$work/prefix/$libdir/kirvan" "$work/moved"
"$work/with-pkg-config" -X -b 0 -T 100 >/dev/null 2>"$work/web.err" && status=0 || status=$?
expected="-b: the web view's server cannot be loaded: libkirvan-web.so is in none of the program's library folders ("
got=$(head -1 "$work/web.err")
if [ "$status" -ne 1 ] || [ "${got:0:${#expected}}" != "$expected" ]; then
  echo "without its module, -b: status $status (wanted 1), standard error:"
  cat "$work/web.err"
  exit 1
fi
mv "$work/moved" "$work/prefix/$libdir/kirvan"

package=$work/prefix/$libdir/cmake/kirvan
grep -q 'INTERFACE_COMPILE_FEATURES "cxx_std_17"' "$package/kirvanTargets.cmake" ||
  { echo "the installed target does not ask for C++17"; exit 1; }
# The version is a release date: a later release serves any earlier request.
printf 'include("%s/kirvanConfigVersion.cmake")\nmessage("${PACKAGE_VERSION_COMPATIBLE}")\n' \
  "$package" >"$work/version.cmake"
for request in 2019.06.01:TRUE 2020.01.16:TRUE 2099.01.01:FALSE; do
  got=$(cmake -DPACKAGE_FIND_VERSION="${request%%:*}" -P "$work/version.cmake" 2>&1)
  if [ "$got" != "${request##*:}" ]; then
    echo "a request for version ${request%%:*} is answered: $got"
    exit 1
  fi
done
