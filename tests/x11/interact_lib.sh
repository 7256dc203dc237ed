# Copyright the Kirvan developers. MIT licence: see LICENSE.
# shellcheck shell=bash
# Additions to the display-test harness (lib.sh) for the interaction tests:
# the demonstration circuit, waiting for the picture to settle, mouse drags,
# the end of the run, and whole-picture reads from dumps of the window (xwd,
# 32 bits per pixel, least significant byte first): checksums, colour counts
# and rows.
#   source interact_lib.sh <build dir>
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

dump=$harness_tmp/window.xwd

# Runs the demonstration with the given options and waits for its picture.
start_demo() {
  start_circuit "$build/1-bit-ALU" "$@" || exit 1
  settle
}

# Waits until two dumps 0.15 seconds apart are the same picture.
settle() {
  local before after tries
  before=$(picture_sum)
  for tries in $(seq 60); do
    sleep 0.15
    after=$(picture_sum)
    [ "$after" = "$before" ] && return 0
    before=$after
  done
  echo "the picture did not settle"
}

key() {
  xdotool key --delay 60 "$@"
  settle
}

# Mouse actions at window pixels; positions may lie outside the window.
move_to() { xdotool mousemove --window "$win" -- "$1" "$2"; }
click() { # button x y
  move_to "$2" "$3"
  xdotool click "$1"
  settle
}
drag() { # from x y to x y, with button 1
  move_to "$1" "$2"
  xdotool mousedown 1
  move_to "$3" "$4"
  xdotool mouseup 1
  settle
}

# Dumps the window, borders left out, and reads where its pixels start.
snap() {
  xwd -id "$win" -nobdrs -silent >"$dump"
  dump_line=$(dump_field 12)
  dump_data=$(($(dump_field 0) + 12 * $(dump_field 19)))
  if [ "$(dump_field 7)" -ne 0 ] || [ "$(dump_field 11)" -ne 32 ]; then
    echo "unexpected dump layout"
    exit 2
  fi
}
dump_field() { od -An -tu4 --endian=big -j $((4 * $1)) -N 4 "$dump" | tr -d ' '; }

# The checksum of the whole picture, from a fresh dump.
picture_sum() {
  snap
  tail -c +$((dump_data + 1)) "$dump" | md5sum | cut -d' ' -f1
}

# Colours (rrggbb) of pixels x0 to x1 of row y of the last dump, one a line.
row_colours() { # y x0 x1
  od -An -v -tx1 -w4 -j $((dump_data + $1 * dump_line + 4 * $2)) -N $((4 * ($3 - $2 + 1))) \
    "$dump" | awk '{ print $3 $2 $1 }'
}

# The checksum of a rectangle of the last dump.
region_sum() { # x0 y0 x1 y1
  local y
  for y in $(seq "$2" "$4"); do row_colours "$y" "$1" "$3"; done | md5sum | cut -d' ' -f1
}

# How many pixels of a colour the last dump holds, in all or in one row.
count_colour() {
  tail -c +$((dump_data + 1)) "$dump" | od -An -v -tx1 -w4 |
    awk -v colour="$1" '$3 $2 $1 == colour { n++ } END { print n + 0 }'
}
count_in_row() { # colour y x0 x1
  row_colours "$2" "$3" "$4" | awk -v colour="$1" '$1 == colour { n++ } END { print n + 0 }'
}

expect_differ() { # what one other
  if [ "$2" != "$3" ]; then pass "$1: changed"; else fail "$1: unchanged"; fi
}
expect_between() { # what value low high
  if [ "$2" -ge "$3" ] && [ "$2" -le "$4" ]; then
    pass "$1: $2"
  else
    fail "$1: got $2, expected $3 to $4"
  fi
}

# Waits up to ten seconds for the circuit to end; sets status to its exit
# status, or to "running" when it did not end.
wait_for_circuit() {
  local tries
  status=running
  for tries in $(seq 200); do
    if ! kill -0 "$circuit_pid" 2>/dev/null; then
      wait "$circuit_pid"
      status=$?
      circuit_pid=
      win=
      return
    fi
    sleep 0.05
  done
}

circuit_stderr() { cat "$err"; }
