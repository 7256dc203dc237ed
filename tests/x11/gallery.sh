# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Draws the component gallery: every kind the gallery program lists, alone in
# a small window, into <dir>/<Kind>.png. Sourced after lib.sh, with the X
# server started; scripts/gallery writes docs/icons with it, and the gallery
# test compares a fresh drawing with docs/icons.
#   draw_gallery <gallery program> <dir>
draw_gallery() {
  local gallery=$1 dir=$2 n name
  mkdir -p "$dir"
  while read -r _ n name; do
    # no sub-window frame; a failure to start is told on standard error, since
    # standard output lists the pictures
    if ! start_circuit "$gallery" -g 200x160 -S 255 255 255 -u 0 "$n" >&2; then
      stop_circuit
      continue
    fi
    "$xpixels" png "$win" "$dir/$name.png"
    stop_circuit
    echo "$dir/$name.png"
  done < <("$gallery" -X -E -u 1 1 2>/dev/null | grep '^kind ')
}
