// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The X back end: every primitive is one Xlib request on the drawable. The
// coordinates arrive clipped to the window, well inside the protocol's range.
#include "XCanvas.h"

#include <cstring>
#include <vector>

namespace kirvan {

XCanvas::XCanvas(Display *display, Drawable drawable, const GC (&inks)[numberOfInks], GC bold)
    : display(display), drawable(drawable), bold(bold) {
  for (int i = 0; i < numberOfInks; ++i)
    this->inks[i] = inks[i];
}

void XCanvas::fill(Ink ink, int x, int y, int w, int h) {
  XFillRectangle(display, drawable, context(ink), x, y, static_cast<unsigned>(w),
                 static_cast<unsigned>(h));
}

void XCanvas::line(int x0, int y0, int x1, int y1, bool isBold) {
  XDrawLine(display, drawable, isBold ? bold : context(Ink::foreground), x0, y0, x1, y1);
}

void XCanvas::outline(int x, int y, int w, int h) {
  XDrawRectangle(display, drawable, context(Ink::foreground), x, y, static_cast<unsigned>(w),
                 static_cast<unsigned>(h));
}

void XCanvas::arc(int x, int y, int w, int h, int angle1, int angle2, bool filled) {
  if (filled)
    XFillArc(display, drawable, context(Ink::ZERO), x, y, static_cast<unsigned>(w),
             static_cast<unsigned>(h), angle1, angle2);
  else
    XDrawArc(display, drawable, context(Ink::foreground), x, y, static_cast<unsigned>(w),
             static_cast<unsigned>(h), angle1, angle2);
}

void XCanvas::polygon(const PixelPoint *points, int n) {
  std::vector<XPoint> xPoints(n);
  for (int i = 0; i < n; ++i)
    xPoints[i] = {static_cast<short>(points[i].x), static_cast<short>(points[i].y)};
  XFillPolygon(display, drawable, context(Ink::ZERO), xPoints.data(), n, Complex, CoordModeOrigin);
}

void XCanvas::text(int x, int y, const char *s) {
  XDrawImageString(display, drawable, context(Ink::foreground), x, y, s,
                   static_cast<int>(std::strlen(s)));
}

} // namespace kirvan
