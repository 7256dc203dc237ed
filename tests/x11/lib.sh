# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Shared harness of the display tests: its own Xvfb, circuit programs run in
# it, and checks on the window's properties and pixels.
#   source lib.sh <build dir>
# Every process the harness starts is ended by its id when the test exits.
set -u
build=${1:?usage: <test> <build dir>}
xpixels=$build/tests/x11/xpixels
world=16777215
failures=0
harness_tmp=$(mktemp -d)
xvfb_pid=
circuit_pid=
win=

end_harness() {
  stop_circuit
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$harness_tmp"
}
trap end_harness EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

pass() { echo "ok: $*"; }

# Starts Xvfb on a free display (1280x1024, 24 bits, or the depth given).
# The server picks the number itself (-displayfd) and takes its lock
# atomically, so test runs started together never share a server.
start_x() {
  local depth=${1:-24}
  [ -x "$xpixels" ] || { echo "missing $xpixels (build the xpixels target)"; exit 2; }
  local fifo=$harness_tmp/displayfd n=
  rm -f "$fifo"
  mkfifo "$fifo"
  # -noreset: a server that resets when its last client leaves (the check
  # below, or a circuit stopped) refuses the next circuit while it does.
  Xvfb -displayfd 3 -screen 0 "1280x1024x$depth" -nolisten tcp -noreset 3>"$fifo" >"$harness_tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  read -r -t 20 n <"$fifo" || true
  rm -f "$fifo"
  if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
    export DISPLAY=":$n"
    return 0
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  echo "cannot start Xvfb"
  exit 2
}

# Runs a circuit program with the given arguments and waits for its window
# (id in $win, size in $width and $height) and for its first picture. Output
# goes to the files $out and $err.
# Fails (status 1) without a window; a caller ends there, since xwininfo
# and xprop given no window wait for a click.
start_circuit() {
  local program=$1
  shift
  out=$harness_tmp/stdout
  err=$harness_tmp/stderr
  "$program" "$@" >"$out" 2>"$err" </dev/null &
  circuit_pid=$!
  win=
  local tries
  # Up to 30 s: under the sanitizers on a busy machine a start can take long.
  for tries in $(seq 300); do
    win=$(xdotool search --name '^Kirvan' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    kill -0 "$circuit_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$win" ] || { fail "no window for $program $*"; cat "$err"; return 1; }
  sleep 1 # the run loop draws the first picture right after the window appears
  window_size
  # Without a window manager the keyboard follows the pointer.
  xdotool mousemove --window "$win" $((width - 2)) $((height - 2))
}

# Presses keys in the circuit's window and gives the run time to redraw.
press() {
  xdotool key --delay 60 "$@"
  sleep 0.5
}

# Ends the running circuit with F10 (or, failing that, by its id).
stop_circuit() {
  [ -n "$circuit_pid" ] || return 0
  [ -z "$win" ] || xdotool key F10 >/dev/null 2>&1 || true
  local tries
  for tries in $(seq 30); do
    kill -0 "$circuit_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$circuit_pid" 2>/dev/null || true
  wait "$circuit_pid" 2>/dev/null || true
  circuit_pid=
  win=
}

# Window size in pixels, inside the border: sets $width and $height.
window_size() {
  width=$(xwininfo -id "$win" | awk '/^ *Width:/ {print $2}')
  height=$(xwininfo -id "$win" | awk '/^ *Height:/ {print $2}')
}

# Pixel column and row of a world point, as the window scales the full view:
# pixels x (world / 16777215), truncated.
px() { awk -v w="$1" -v p="$width" -v m="$world" 'BEGIN { printf "%d\n", p * (w / m) }'; }
py() { awk -v w="$1" -v p="$height" -v m="$world" 'BEGIN { printf "%d\n", p * (w / m) }'; }

# World centre of grid cell (row, column), 0-based, of a grid of rows x columns
# spread over the full world: sets $cx and $cy (pixels).
cell_centre() {
  local row=$1 col=$2 rows=$3 cols=$4
  cx=$(px "$(awk -v c="$col" -v n="$cols" -v m="$world" 'BEGIN { printf "%d", m * (c + 0.5) / n }')")
  cy=$(py "$(awk -v r="$row" -v n="$rows" -v m="$world" 'BEGIN { printf "%d", m * (r + 0.5) / n }')")
}

pixel() { "$xpixels" pixel "$win" "$@"; }

# expect_pixel <what> <x> <y> <rrggbb>
expect_pixel() {
  local got
  got=$(pixel "$2" "$3")
  if [ "$got" = "$4" ]; then pass "$1 ($2, $3) is $4"; else fail "$1 ($2, $3) is $got, expected $4"; fi
}

# Whether any pixel of column x from y0 to y1 has the colour: prints yes or no.
column_has() {
  local x=$1 y0=$2 y1=$3 colour=$4 points=() y
  for y in $(seq "$y0" "$y1"); do points+=("$x" "$y"); done
  if pixel "${points[@]}" | grep -qx "$colour"; then echo yes; else echo no; fi
}

# Whether any pixel of row y from x0 to x1 has the colour: prints yes or no.
row_has() {
  local y=$1 x0=$2 x1=$3 colour=$4 points=() x
  for x in $(seq "$x0" "$x1"); do points+=("$x" "$y"); done
  if pixel "${points[@]}" | grep -qx "$colour"; then echo yes; else echo no; fi
}

# expect_equal <what> <got> <expected>
expect_equal() {
  if [ "$2" = "$3" ]; then pass "$1: $2"; else fail "$1: got '$2', expected '$3'"; fi
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}
