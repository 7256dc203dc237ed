#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# A Clock in a run without a window and without an end runs for ever: the
# run says so once, on standard error when that is a terminal, and only then.
#   endless_clock.test.sh <build dir>
set -u
build=$1
warning="A Clock keeps this run without a window going for ever: give it an end with -T <time> (or -k, -v), or press Control-C."
# Runs a program for a second with standard error on a terminal (a pseudo
# terminal) or on a pipe, then stops it, and prints what standard error got.
stderr_of() {
  python3 - "$@" <<'PY'
import os, pty, subprocess, sys, time
terminal, args = sys.argv[1] == "terminal", sys.argv[2:]
reader, writer = pty.openpty() if terminal else os.pipe()
run = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=writer)
os.close(writer)
time.sleep(1)
run.kill()
run.wait()
text = b""
while True:
    try:
        chunk = os.read(reader, 65536)
    except OSError:  # a pseudo terminal whose other end has closed
        break
    if not chunk:
        break
    text += chunk
sys.stdout.write(text.decode().replace("\r\n", "\n"))
PY
}
fail=0
# stderr | program and arguments | times the warning is printed
while IFS='|' read -r where args expected; do
  got=$(stderr_of $where $build/tests/e2e_$args | grep -cxF -- "$warning")
  if [ "$got" != "$expected" ]; then
    echo "$where $args: the warning $got times, expected $expected"
    fail=1
  fi
done <<'CASES'
terminal|ssi_clock -X|1
pipe|ssi_clock -X|0
terminal|ssi_clock -X -T 100000000000|0
terminal|ssi_clock -X -k 100000000000:F10|0
terminal|ssi_stop -X|0
terminal|ssi_tsb_bus -X|0
CASES
exit $fail
