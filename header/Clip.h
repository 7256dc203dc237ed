// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Clipping in window pixels. The window scales world coordinates to pixels
// that may lie far outside it: at a deep zoom beyond the X protocol's 16-bit
// coordinates, which would wrap and draw in the wrong place. Every primitive
// is cut to the window here before it is drawn, so whatever the view, only
// what lies inside the window reaches a canvas, with coordinates no more than
// a pixel outside it.
#ifndef KIRVAN_CLIP_H
#define KIRVAN_CLIP_H

#include <vector>

namespace kirvan {

// The window: pixel columns 0 to width - 1, rows 0 to height - 1.
struct PixelArea {
  int width, height;
};

struct PixelPointF {
  double x, y;
};

// A box of whole pixels, w and h at least 1.
struct PixelBox {
  int x, y, w, h;
};

// Cuts the segment to the window widened by one pixel on every side, so that
// a pixel on the edge is drawn as the whole segment would draw it; false when
// nothing of it is inside. A non-finite coordinate draws nothing.
bool clipLine(PixelPointF &a, PixelPointF &b, PixelArea area);

// The pixels of the window inside a filled box at (x, y) of extent (w, h);
// a negative extent counts leftwards or upwards. False when there are none.
bool clipFill(double x, double y, double w, double h, PixelArea area, PixelBox &box);

// An outline through pixels x to x + w and y to y + h (negative extents
// count backwards): every edge outside the window is moved to just outside
// it, so the edges inside stay where they are. False when no edge shows.
bool clipOutline(double x, double y, double w, double h, PixelArea area, PixelBox &box);

// Whether a box can go to the X server as it is: every coordinate of it
// within the protocol's 16-bit range.
bool withinProtocolRange(double x, double y, double w, double h);

// Whether any part of the box lies in the window.
bool touchesArea(double x, double y, double w, double h, PixelArea area);

// The outline of an arc of the ellipse in the box as a polyline, fine enough
// that no point strays half a pixel from the curve; with the centre at both
// ends for a pie slice.
std::vector<PixelPointF> arcOutline(double x, double y, double w, double h, int angle1, int angle2,
                                    bool pieSlice);

// Cuts a polygon to the window widened by one pixel.
std::vector<PixelPointF> clipPolygon(const std::vector<PixelPointF> &polygon, PixelArea area);

} // namespace kirvan

#endif
