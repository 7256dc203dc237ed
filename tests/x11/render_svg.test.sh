#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# -s FILE.svg writes the schematic at the end of the run through the SVG back
# end of the same drawing code, with a window and without one (-X). Rendered
# to PNG (rsvg-convert) it shows the window's picture of the same state:
# every pane in the same colour at the same place, and no pixel of a level's
# colour anywhere else; only the text, drawn by another font, differs.
. "$(dirname "$0")/interact_lib.sh"

pngpixels=$(dirname "$0")/tools/pngpixels.py
command -v rsvg-convert >/dev/null || { echo "missing rsvg-convert (scripts/setup)"; exit 2; }
# The panes at the second level of detail: the switches c, a, b, y and x,
# the probes c_out and z.
panes=(170 58 170 293 170 411 170 647 170 765 853 58 853 293)
colours_expected="ffffff 000000 000000 ffffff ffffff 008000 f0fff0"
keys=(-F D -k 100:a,200:b)

# rendered <svg> <png>: renders the file and checks its size.
rendered() {
  rsvg-convert "$1" -o "$2" || fail "rsvg-convert $1"
  expect_equal "size of $1" "$(python3 "$pngpixels" "$2" size)" "1025 825"
}
pane_colours() { python3 "$pngpixels" "$1" "${panes[@]}" | tr '\n' ' ' | sed 's/ $//'; }

start_x
window_svg=$harness_tmp/window.svg
start_demo "${keys[@]}" -s "$window_svg"
"$xpixels" png "$win" "$harness_tmp/screen.png"
xdotool key F10
wait_for_circuit
expect_equal "exit status with a window" "$status" 0
expect_equal "the screenshot's panes" "$(pane_colours "$harness_tmp/screen.png")" "$colours_expected"

headless_svg=$harness_tmp/headless.svg
"$build/1-bit-ALU" -X -T 1000 "${keys[@]}" -s "$headless_svg" >/dev/null 2>"$harness_tmp/headless.err"
expect_equal "exit status without a display" "$?" 0
expect_equal "no probe lines from the picture" "$(grep -c 'Probe for' "$harness_tmp/headless.err")" \
  "$("$build/1-bit-ALU" -X -T 1000 "${keys[@]}" 2>&1 >/dev/null | grep -c 'Probe for')"

for svg in "$window_svg" "$headless_svg"; do
  png=${svg%.svg}.png
  rendered "$svg" "$png"
  expect_equal "the panes of $(basename "$svg")" "$(pane_colours "$png")" "$colours_expected"
  read -r different coloured < <(python3 "$pngpixels" "$png" differ "$harness_tmp/screen.png")
  expect_equal "pixels of a level's colour that differ from the screen ($(basename "$svg"))" \
    "$coloured" 0
  expect_between "pixels that differ from the screen, text only ($(basename "$svg"))" \
    "$different" 0 5000
done

# Without a display the picture takes the size -g gives.
"$build/1-bit-ALU" -X -T 10 -g 400x300 -s "$harness_tmp/small.svg" >/dev/null 2>&1
expect_equal "the size of -g" "$(sed -n 2p "$harness_tmp/small.svg" | grep -o 'width="400" height="300"')" \
  'width="400" height="300"'

# A file that cannot be written is refused before the build, in one line.
"$build/1-bit-ALU" -X -T 10 -s "$harness_tmp/no/such/dir.svg" >/dev/null 2>"$harness_tmp/bad.err"
expect_equal "exit status when the file cannot be written" "$?" 1
expect_equal "the message" "$(cat "$harness_tmp/bad.err")" \
  "-s $harness_tmp/no/such/dir.svg: No such file or directory"
finish
