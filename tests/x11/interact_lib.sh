# shellcheck shell=bash
# Harness of the interaction tests: a private X server, the demonstration
# circuit in it, keys and mouse through xdotool, and pixels read from dumps of
# the window (xwd, 32 bits per pixel, least significant byte first).
#
# A test sources this file with the build directory as its first argument,
# calls start_server and start_circuit, acts, and checks with expect_* calls;
# every failed check is counted and the script ends with finish.
set -u

build=$1
program=$build/1-bit-ALU
work=$(mktemp -d)
failures=0
server_pid=
circuit_pid=
window=

cleanup() {
  [ -n "$circuit_pid" ] && kill "$circuit_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# Starts Xvfb on the first free display from :90 and waits until it answers.
start_server() {
  local n
  for n in $(seq 90 160); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  export DISPLAY=:$n
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  server_pid=$!
  local i
  for i in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "Xvfb did not start" >&2
  exit 1
}

# Runs the circuit with the given options, waits for its window and puts the
# pointer over it, so that the window has the keyboard focus.
start_circuit() {
  "$program" "$@" >"$work/stdout" 2>"$work/stderr" &
  circuit_pid=$!
  window=$(timeout 10 xdotool search --sync --name '^Kirvan' | head -1)
  if [ -z "$window" ]; then
    echo "no window appeared" >&2
    exit 1
  fi
  xdotool mousemove --window "$window" 1000 800
  settle
}

# Waits until two dumps 0.15 seconds apart are the same picture.
settle() {
  local before after i
  before=$(picture_sum)
  for i in $(seq 60); do
    sleep 0.15
    after=$(picture_sum)
    [ "$after" = "$before" ] && return 0
    before=$after
  done
  echo "the picture did not settle" >&2
}

key() {
  xdotool key --delay 60 "$@"
  settle
}

# Mouse actions at window pixels.
move_to() { xdotool mousemove --window "$window" -- "$1" "$2"; }
click() { # button x y
  move_to "$2" "$3"
  xdotool click "$1"
  settle
}
drag() { # from x y, to x y, with button 1
  move_to "$1" "$2"
  xdotool mousedown 1
  move_to "$3" "$4"
  xdotool mouseup 1
  settle
}

# Dumps the window, borders left out, into $work/snap.xwd and reads its layout.
snap() {
  xwd -id "$window" -nobdrs -silent >"$work/snap.xwd"
  local header colours
  header=$(field 0)
  snap_width=$(field 4)
  snap_line=$(field 12)
  colours=$(field 19)
  snap_data=$((header + 12 * colours))
  if [ "$(field 7)" -ne 0 ] || [ "$(field 11)" -ne 32 ]; then
    echo "unexpected dump layout" >&2
    exit 1
  fi
}
field() { od -An -tu4 --endian=big -j $((4 * $1)) -N 4 "$work/snap.xwd" | tr -d ' '; }

# The checksum of the whole picture (a fresh dump).
picture_sum() {
  snap
  tail -c +$((snap_data + 1)) "$work/snap.xwd" | md5sum | cut -d' ' -f1
}

# Colours (rrggbb) of pixels x0 to x1 of row y of the last dump, one a line.
row_colours() {
  local y=$1 x0=$2 x1=$3
  od -An -v -tx1 -w4 -j $((snap_data + y * snap_line + 4 * x0)) -N $((4 * (x1 - x0 + 1))) \
    "$work/snap.xwd" | awk '{ print $3 $2 $1 }'
}
column_colours() {
  local x=$1 y0=$2 y1=$3 y
  for y in $(seq "$y0" "$y1"); do row_colours "$y" "$x" "$x"; done
}
pixel() { row_colours "$2" "$1" "$1"; }

# The checksum of a rectangle of the last dump.
region_sum() {
  local x0=$1 y0=$2 x1=$3 y1=$4 y
  for y in $(seq "$y0" "$y1"); do row_colours "$y" "$x0" "$x1"; done | md5sum | cut -d' ' -f1
}

# How many pixels of a colour the last dump holds.
count_colour() {
  tail -c +$((snap_data + 1)) "$work/snap.xwd" | od -An -v -tx1 -w4 |
    awk -v colour="$1" '$3 $2 $1 == colour { n++ } END { print n + 0 }'
}

# How many pixels of a colour a row (or column) of the last dump holds.
count_in_row() { row_colours "$2" "$3" "$4" | grep -c "^$1\$"; }
count_in_column() { column_colours "$2" "$3" "$4" | grep -c "^$1\$"; }

# Checks.
expect_equal() { # what actual expected
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}
expect_differ() { # what one other
  [ "$2" != "$3" ] || fail "$1: unchanged"
}
expect_between() { # what value low high
  [ "$2" -ge "$3" ] && [ "$2" -le "$4" ] || fail "$1: got $2, expected $3 to $4"
}
expect_pixel() { # what x y colour, in a fresh dump
  snap
  expect_equal "$1 at $2,$3" "$(pixel "$2" "$3")" "$4"
}

# Waits up to ten seconds for the circuit to end; sets status to its exit
# status, or to "running" when it did not end.
wait_for_circuit() {
  local i
  status=running
  for i in $(seq 200); do
    if ! kill -0 "$circuit_pid" 2>/dev/null; then
      wait "$circuit_pid"
      status=$?
      circuit_pid=
      return
    fi
    sleep 0.05
  done
}

circuit_stderr() { cat "$work/stderr"; }
