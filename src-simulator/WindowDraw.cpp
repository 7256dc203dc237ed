// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The window's drawing primitives, scaling and view. Every primitive takes
// world coordinates, scales them through the view (the world rectangle
// stretched over the whole window) to pixels, cuts what it draws to the
// window (Clip.h) and hands the rest to the canvas: the window's off-screen
// picture, or an SVG file while one is written. Without a canvas every
// primitive does nothing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "Canvas.h"
#include "Clip.h"
#include "Window.h"

namespace kirvan {

namespace {

// Truncation toward zero that stays defined for any view: a degenerate view
// gives 0 instead of an undefined conversion.
int truncated(float v) {
  if (!(v == v))
    return 0;
  if (v >= static_cast<float>(INT_MAX))
    return INT_MAX;
  if (v <= static_cast<float>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(v);
}

// The same scaled value without the int range: far outside the window at a
// deep zoom, and infinite or not a number for a degenerate view.
double exact(float v) {
  return std::trunc(static_cast<double>(v));
}

float offsetShare(int v, int start, int end) {
  return (static_cast<float>(v) - static_cast<float>(start)) /
         (static_cast<float>(end) - static_cast<float>(start));
}

float extentShare(int extent, int start, int end) {
  return static_cast<float>(extent) / (static_cast<float>(end) - static_cast<float>(start));
}

int rounded(double v) {
  return static_cast<int>(std::lround(v));
}

// A text's left end lies within the protocol's range once it is this close.
const double farthestText = 32767;

} // namespace

PixelArea Windex::area() const {
  return {xPixels, yPixels};
}

// Scaling: the quotient of world offset and view extent, times the pixels,
// in single precision.
double Windex::xAt(int x) const {
  return exact(static_cast<float>(xPixels) * offsetShare(x, viewXs, viewXe));
}
double Windex::yAt(int y) const {
  return exact(static_cast<float>(yPixels) * offsetShare(y, viewYs, viewYe));
}
double Windex::wAt(int w) const {
  return exact(static_cast<float>(xPixels) * extentShare(w, viewXs, viewXe));
}
double Windex::hAt(int h) const {
  return exact(static_cast<float>(yPixels) * extentShare(h, viewYs, viewYe));
}

int Windex::xScale(int x) {
  return truncated(static_cast<float>(xPixels) * offsetShare(x, viewXs, viewXe));
}
int Windex::yScale(int y) {
  return truncated(static_cast<float>(yPixels) * offsetShare(y, viewYs, viewYe));
}
int Windex::wScale(int w) {
  return truncated(static_cast<float>(xPixels) * extentShare(w, viewXs, viewXe));
}
int Windex::hScale(int h) {
  return truncated(static_cast<float>(yPixels) * extentShare(h, viewYs, viewYe));
}

void Windex::fillBox(Ink ink, double x, double y, double w, double h) {
  PixelBox box;
  if (!canvas || !clipFill(x, y, w, h, area(), box))
    return;
  canvas->fill(ink, box.x, box.y, box.w, box.h);
  changed(box.x, box.y, box.w, box.h);
}

void Windex::clear() {
  fillBox(Ink::background, 0, 0, xPixels, yPixels);
}

// A box that scales to no pixels clears nothing (a zero extent would clear to
// the window's edge).
void Windex::clearArea(int xs, int ys, int w, int h) {
  double width = wAt(w), height = hAt(h);
  if (width != 0 && height != 0)
    fillBox(Ink::background, xAt(xs), yAt(ys), width, height);
}

// The far edge is where the outline ends (start plus scaled extent) or where
// a line to the far corner ends (the scaled far corner), whichever is further.
void Windex::clearBox(int xs, int ys, int w, int h) {
  double x0 = xAt(xs), y0 = yAt(ys);
  double x1 = x0 + wAt(w), y1 = y0 + hAt(h);
  double xFar = xAt(xs + w), yFar = yAt(ys + h);
  double left = std::min({x0, x1, xFar}), right = std::max({x0, x1, xFar});
  double top = std::min({y0, y1, yFar}), bottom = std::max({y0, y1, yFar});
  fillBox(Ink::background, left, top, right - left + 1, bottom - top + 1);
}

void Windex::strokeLine(int xs, int ys, int xe, int ye, bool bold) {
  if (!canvas)
    return;
  PixelPointF a{xAt(xs), yAt(ys)}, b{xAt(xe), yAt(ye)};
  if (!clipLine(a, b, area()))
    return;
  int x0 = rounded(a.x), y0 = rounded(a.y), x1 = rounded(b.x), y1 = rounded(b.y);
  canvas->line(x0, y0, x1, y1, bold);
  int reach = bold ? 1 : 0;
  changed(std::min(x0, x1) - reach, std::min(y0, y1) - reach, std::abs(x1 - x0) + 1 + 2 * reach,
          std::abs(y1 - y0) + 1 + 2 * reach);
}

void Windex::drawLine(int xs, int ys, int xe, int ye) {
  strokeLine(xs, ys, xe, ye, false);
}

void Windex::drawLine_BOLD(int xs, int ys, int xe, int ye) {
  strokeLine(xs, ys, xe, ye, true);
}

void Windex::drawRectangle(int xs, int ys, int w, int h) {
  PixelBox box;
  if (!canvas || !clipOutline(xAt(xs), yAt(ys), wAt(w), hAt(h), area(), box))
    return;
  canvas->outline(box.x, box.y, box.w, box.h);
  changed(box.x, box.y, box.w + 1, box.h + 1);
}

// An arc whose box the server can take as it is goes to the canvas whole;
// a larger one (or one mirrored by an inverted view) is drawn as a polyline
// or polygon cut to the window.
void Windex::drawArc(int xs, int ys, int wd, int ht, int angle1, int angle2, bool filled) {
  double x = xAt(xs), y = yAt(ys), w = wAt(wd), h = hAt(ht);
  if (!canvas || !touchesArea(x, y, w + 1, h + 1, area()))
    return;
  PixelBox box;
  if (clipFill(x, y, w + 1, h + 1, area(), box))
    changed(box.x, box.y, box.w, box.h);
  if (w >= 0 && h >= 0 && withinProtocolRange(x, y, w, h)) {
    canvas->arc(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h),
                angle1, angle2, filled);
    return;
  }
  std::vector<PixelPointF> points = arcOutline(x, y, w, h, angle1, angle2, filled);
  if (filled) {
    std::vector<PixelPointF> cut = clipPolygon(points, area());
    std::vector<PixelPoint> corners;
    for (const PixelPointF &p : cut)
      corners.push_back({rounded(p.x), rounded(p.y)});
    if (corners.size() >= 3)
      canvas->polygon(corners.data(), static_cast<int>(corners.size()));
    return;
  }
  for (size_t i = 1; i < points.size(); ++i) {
    PixelPointF a = points[i - 1], b = points[i];
    if (clipLine(a, b, area()))
      canvas->line(rounded(a.x), rounded(a.y), rounded(b.x), rounded(b.y), false);
  }
}

void Windex::drawCircle(int xs, int ys, int w, int h, int angle1, int angle2) {
  drawArc(xs, ys, w, h, angle1, angle2, false);
}

void Windex::drawFilledCircle(int xs, int ys, int w, int h, int angle1, int angle2) {
  drawArc(xs, ys, w, h, angle1, angle2, true);
}

void Windex::drawFilledRectangle(int xs, int ys, int w, int h) {
  fillBox(Ink::foreground, xAt(xs), yAt(ys), wAt(w), hAt(h));
}

void Windex::drawFilledRectangle_ONE(int xs, int ys, int w, int h) {
  fillBox(Ink::ONE, xAt(xs), yAt(ys), wAt(w), hAt(h));
}

void Windex::drawFilledRectangle_ZERO(int xs, int ys, int w, int h) {
  fillBox(Ink::ZERO, xAt(xs), yAt(ys), wAt(w), hAt(h));
}

void Windex::drawFilledRectangle_UNINITIALIZED(int xs, int ys, int w, int h) {
  fillBox(Ink::UNINITIALIZED, xAt(xs), yAt(ys), wAt(w), hAt(h));
}

void Windex::drawFilledRectangle_XXX(int xs, int ys, int w, int h) {
  fillBox(Ink::XXX, xAt(xs), yAt(ys), wAt(w), hAt(h));
}

void Windex::drawFilledRectangle_HIZ(int xs, int ys, int w, int h) {
  fillBox(Ink::HIZ, xAt(xs), yAt(ys), wAt(w), hAt(h));
}

void Windex::drawLevelLetter(Ink level, int xs, int ys, int w, int h) {
  PixelBox box;
  if (!canvas || !clipFill(xAt(xs), yAt(ys), wAt(w), hAt(h), area(), box))
    return;
  if (box.w < std::fabs(wAt(w)) - 1 || box.h < std::fabs(hAt(h)) - 1)
    return; // cut by the picture's edge
  canvas->levelLetter(level, box.x, box.y, box.w, box.h);
}

// The text is drawn with its background; (x, y) is the left end of the
// baseline. Text that cannot reach the window is left out.
void Windex::drawText(int x, int y, const char *s) {
  double px = xAt(x), py = yAt(y);
  double width = static_cast<double>(std::strlen(s)) * fontWidth;
  if (!canvas || !std::isfinite(px) || !std::isfinite(py) || px < -farthestText || px > xPixels ||
      px + width < 0 || py - fontAscent > yPixels || py + fontDescent < 0)
    return;
  canvas->text(static_cast<int>(px), static_cast<int>(py), s);
  changed(static_cast<int>(px), static_cast<int>(py) - fontAscent, static_cast<int>(width),
          fontAscent + fontDescent);
}

// The window-pixel rectangle (xa, ya)-(xb, yb) of the present view becomes
// the view. Points given right to left give an inverted view.
void Windex::reviseView(int xa, int ya, int xb, int yb) {
  float xs = viewXs, ys = viewYs;
  float width = static_cast<float>(viewXe) - xs, height = static_cast<float>(viewYe) - ys;
  float xp = xPixels, yp = yPixels;
  int newXs = truncated(xs + (width * static_cast<float>(xa)) / xp);
  int newYs = truncated(ys + (height * static_cast<float>(ya)) / yp);
  int newXe = truncated(xs + (width * static_cast<float>(xb)) / xp);
  int newYe = truncated(ys + (height * static_cast<float>(yb)) / yp);
  setView(newXs, newYs, newXe, newYe);
}

void Windex::setView(int xs, int ys, int xe, int ye) {
  viewXs = xs;
  viewYs = ys;
  viewXe = xe;
  viewYe = ye;
}

void Windex::getView(int *xs, int *ys, int *xe, int *ye) {
  *xs = viewXs;
  *ys = viewYs;
  *xe = viewXe;
  *ye = viewYe;
}

void Windex::resetView() {
  setView(0, 0, worldMax, worldMax);
}

void Windex::showView() {
  std::cerr << "View: " << viewXs << " " << viewYs << " " << viewXe << " " << viewYe << "\n";
}

// Drawn about 1/32 of the window's size from its top-left corner at any zoom;
// the trailing blanks cover the tail of a longer previous line.
void Windex::drawTimeAndQueue(unsigned long t, int q, int s) {
  if (!canvas)
    return;
  char line[80];
  std::snprintf(line, sizeof line, "T=%lu Q=%d S=%d        ", t, q, s);
  long long x = viewXs + (static_cast<long long>(viewXe) - viewXs) / 32;
  long long y = viewYs + (static_cast<long long>(viewYe) - viewYs) / 32;
  drawText(static_cast<int>(x), static_cast<int>(y), line);
}

} // namespace kirvan
