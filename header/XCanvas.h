// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The X back end of the drawing: primitives drawn into a drawable (the
// window's off-screen picture) with the window's graphics contexts.
#ifndef KIRVAN_XCANVAS_H
#define KIRVAN_XCANVAS_H

#include <X11/Xlib.h>

#include "Canvas.h"

namespace kirvan {

class XCanvas : public Canvas {
public:
  // inks: a context per Ink, in the order of its values; bold: the context of
  // bold lines.
  XCanvas(Display *display, Drawable drawable, const GC (&inks)[numberOfInks], GC bold);
  void fill(Ink ink, int x, int y, int w, int h) override;
  void line(int x0, int y0, int x1, int y1, bool bold) override;
  void outline(int x, int y, int w, int h) override;
  void arc(int x, int y, int w, int h, int angle1, int angle2, bool filled) override;
  void polygon(const PixelPoint *points, int n) override;
  void text(int x, int y, const char *s) override;

private:
  Display *display;
  Drawable drawable;
  GC inks[numberOfInks];
  GC bold;
  GC context(Ink ink) const { return inks[static_cast<int>(ink)]; }
};

} // namespace kirvan

#endif
