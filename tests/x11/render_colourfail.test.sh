#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# A colour the window cannot allocate ends the program with status 255: on an
# 8-bit server whose colormap another client has filled, the background, the
# foreground and the sub-window colour of the options each fail in turn. The
# runs use -E, so a colour that is allocated after all ends the run at once.
. "$(dirname "$0")/lib.sh"
start_x 8
"$build/tests/x11/xfillcolormap" >"$harness_tmp/fill" &
filler=$!
for tries in $(seq 50); do
  grep -q full "$harness_tmp/fill" && break
  sleep 0.1
done
grep -q full "$harness_tmp/fill" || fail "the colormap was not filled"

program=$build/1-bit-ALU
check_failure() {
  local role=$1
  shift
  "$program" -E "$@" >"$harness_tmp/out" 2>"$harness_tmp/err" </dev/null
  expect_equal "status with a $role colour" "$?" 255
  printf "There are 18 components.\nThere are 16 signals.\nCan't Alloc %s Pixel\n\n" "$role" \
    >"$harness_tmp/expected"
  if cmp -s "$harness_tmp/err" "$harness_tmp/expected"; then
    pass "message for the $role colour"
  else
    fail "message for the $role colour: $(od -c "$harness_tmp/err" | head -n 8)"
  fi
}
check_failure background -c 10 20 30
check_failure foreground -C 10 20 30
check_failure subwindow -S 10 20 30
expect_equal "a program without option colours" "$("$program" -E >/dev/null 2>&1; echo $?)" 0

kill "$filler"
wait "$filler" 2>/dev/null
finish
