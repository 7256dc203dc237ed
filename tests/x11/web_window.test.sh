#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The web view beside the window: one run, driven from both. A key posted by
# the page and a key pressed in the window change the same run, the page's
# picture has the window's size, and F10 from the page closes the window
# with status 0.
. "$(dirname "$0")/lib.sh"

# http <method> <url> [body]: the status and the body, on one line.
http() {
  python3 - "$@" <<'PYTHON'
import sys, urllib.request, urllib.error
method, url = sys.argv[1], sys.argv[2]
body = sys.argv[3].encode() if len(sys.argv) > 3 else None
try:
    with urllib.request.urlopen(urllib.request.Request(url, data=body, method=method)) as r:
        print(r.status, r.read().decode())
except urllib.error.HTTPError as e:
    print(e.code, e.read().decode())
PYTHON
}

# state <expected>: waits up to five seconds for GET /state to answer it.
expect_state() {
  local got tries
  for tries in $(seq 50); do
    got=$(http GET "$base/state?token=$token")
    [ "$got" = "200 $2" ] && break
    sleep 0.1
  done
  expect_equal "$1" "$got" "200 $2"
}

start_x
start_circuit "$build/tests/web_circuit" -b 0 || finish
address=$(head -n 1 "$err")
if [[ $address =~ ^schematic\ at\ (http://127\.0\.0\.1:[0-9]+)/\?token=([0-9a-f]{32})$ ]]; then
  base=${BASH_REMATCH[1]}
  token=${BASH_REMATCH[2]}
else
  fail "the first line of standard error is not the address: $address"
  finish
fi

probes='"probes":[{"label":"na","level":"1"},{"label":"nb","level":"1"},{"label":"y","level":"0"},{"label":"a","level":"0"}]'
expect_state "settled" "{\"time\":20,\"halted\":false,$probes,\"switches\":[{\"label\":\"a:a\",\"level\":\"0\"},{\"label\":\"b:b\",\"level\":\"0\"}]}"

expect_equal "POST /key b" "$(http POST "$base/key?token=$token" b)" "204 "
probes='"probes":[{"label":"na","level":"1"},{"label":"nb","level":"0"},{"label":"y","level":"0"},{"label":"a","level":"0"}]'
expect_state "after b from the page" "{\"time\":40,\"halted\":false,$probes,\"switches\":[{\"label\":\"a:a\",\"level\":\"0\"},{\"label\":\"b:b\",\"level\":\"1\"}]}"

press a
probes='"probes":[{"label":"na","level":"0"},{"label":"nb","level":"0"},{"label":"y","level":"1"},{"label":"a","level":"1"}]'
expect_state "after a in the window" "{\"time\":60,\"halted\":false,$probes,\"switches\":[{\"label\":\"a:a\",\"level\":\"1\"},{\"label\":\"b:b\",\"level\":\"1\"}]}"

svg_size=$(http GET "$base/svg?token=$token" | grep -o '<svg [^>]*' | grep -o 'width="[0-9]*" height="[0-9]*"')
expect_equal "the page's picture size" "$svg_size" "width=\"$width\" height=\"$height\""

expect_equal "POST /key F10" "$(http POST "$base/key?token=$token" F10)" "204 "
timeout 10 tail --pid="$circuit_pid" -f /dev/null
wait "$circuit_pid"
expect_equal "exit status after F10 from the page" "$?" 0
circuit_pid=
win=
finish
