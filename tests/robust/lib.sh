# shellcheck shell=bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Shared harness of the failure-handling tests: a scratch folder, checks, and
# circuit programs run in the background and ended by their own id.
#   source lib.sh <build dir> <source dir>
set -u
build=${1:?usage: <test> <build dir> <source dir>}
source_dir=${2:?usage: <test> <build dir> <source dir>}
alu=$build/1-bit-ALU
vectors=$source_dir/circuits/1-bit-ALU.vectors
tmp=$(mktemp -d)
failures=0
background_pid=
end_harness() {
  if [ -n "$background_pid" ]; then
    kill -KILL "$background_pid" 2>/dev/null || true
    wait "$background_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap end_harness EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect_equal <what> <got> <expected>
expect_equal() {
  if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: got '$2', expected '$3'"; fi
}

# The files in the scratch folder whose names start with a point: a dump's
# temporary file left behind.
leftovers() { find "$tmp" -maxdepth 1 -name '.*' -type f | wc -l; }

# Starts a program in the background, its output in $tmp/out and $tmp/err.
start_background() {
  "$@" >"$tmp/out" 2>"$tmp/err" </dev/null &
  background_pid=$!
}

# Waits for the background program; sets $status.
wait_background() {
  wait "$background_pid"
  status=$?
  background_pid=
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}
