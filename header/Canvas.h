// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A drawing surface in window pixels: the window's off-screen picture, or an
// SVG file. The window's primitives scale world coordinates to pixels and cut
// every primitive to the surface (Clip.h) before it gets here, so a canvas
// only ever sees coordinates within a pixel of its edges.
#ifndef KIRVAN_CANVAS_H
#define KIRVAN_CANVAS_H

namespace kirvan {

// What a primitive is painted with: the window's own two colours or the
// colour of a signal level.
enum class Ink { foreground, background, ONE, ZERO, UNINITIALIZED, XXX, HIZ };
const int numberOfInks = 7;

struct PixelPoint {
  int x, y;
};

class Canvas {
public:
  virtual ~Canvas() = default;
  // Pixels x to x + w - 1 and y to y + h - 1, w and h at least 1.
  virtual void fill(Ink ink, int x, int y, int w, int h) = 0;
  // A foreground line one pixel wide, or two when bold.
  virtual void line(int x0, int y0, int x1, int y1, bool bold) = 0;
  // A foreground outline through pixels x to x + w and y to y + h.
  virtual void outline(int x, int y, int w, int h) = 0;
  // An arc of the ellipse in the box, from angle1 over angle2 (1/64 degree,
  // counter-clockwise from three o'clock); filled as a pie slice in the ZERO
  // colour, or outlined in the foreground.
  virtual void arc(int x, int y, int w, int h, int angle1, int angle2, bool filled) = 0;
  // A filled polygon in the ZERO colour (a clipped pie slice).
  virtual void polygon(const PixelPoint *points, int n) = 0;
  // Foreground text on its background box; (x, y) is the left end of the baseline.
  virtual void text(int x, int y, const char *s) = 0;
  // The letter of a level over the box of a pane drawn as a pattern (a
  // switch's): only a canvas that letters levels draws it.
  virtual void levelLetter(Ink, int, int, int, int) {}
};

// The colour of an ink as "#rrggbb": the signal colours, and the foreground
// and background as the options -C and -c choose them.
const char *inkColour(Ink ink);

} // namespace kirvan

#endif
