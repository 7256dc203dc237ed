// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Clipping in window pixels: segments by the Liang-Barsky rule, boxes by
// intersection, polygons edge by edge (Sutherland-Hodgman), all in double
// precision against the window widened by one pixel.
#include "Clip.h"

#include <algorithm>
#include <cmath>

namespace kirvan {

namespace {

const double protocolMin = -32768, protocolMax = 32767;
const double pi = 3.14159265358979323846;
const int mostArcSegments = 8192;

struct Bounds {
  double x0, y0, x1, y1;
};

Bounds widened(PixelArea area) {
  return {-1.0, -1.0, static_cast<double>(area.width), static_cast<double>(area.height)};
}

bool allFinite(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Narrows [t0, t1] by the half-plane p * t <= q of one window edge.
bool narrowed(double p, double q, double &t0, double &t1) {
  if (p == 0)
    return q >= 0;
  double t = q / p;
  if (p < 0)
    t0 = std::max(t0, t);
  else
    t1 = std::min(t1, t);
  return t0 <= t1;
}

// The extent of a rectangle given by a corner and possibly negative sides.
struct Extent {
  double x0, x1, y0, y1;
};

Extent extentOf(double x, double y, double w, double h) {
  return {std::min(x, x + w), std::max(x, x + w), std::min(y, y + h), std::max(y, y + h)};
}

// One pass of polygon clipping: the part of the polygon on the inner side
// of one edge, given as a signed distance.
// A point computed on an edge, kept from straying past it by rounding.
PixelPointF within(PixelPointF p, const Bounds &b) {
  return {std::clamp(p.x, b.x0, b.x1), std::clamp(p.y, b.y0, b.y1)};
}

template <typename Inside>
std::vector<PixelPointF> clippedBy(const std::vector<PixelPointF> &in, const Bounds &bounds,
                                   Inside distance) {
  std::vector<PixelPointF> out;
  for (size_t i = 0; i < in.size(); ++i) {
    const PixelPointF &a = in[i], &b = in[(i + 1) % in.size()];
    double da = distance(a), db = distance(b);
    if (da >= 0)
      out.push_back(a);
    if ((da >= 0) != (db >= 0)) {
      double t = da / (da - db);
      out.push_back(within({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, bounds));
    }
  }
  return out;
}

} // namespace

bool clipLine(PixelPointF &a, PixelPointF &b, PixelArea area) {
  if (!allFinite(a.x, a.y, b.x, b.y))
    return false;
  Bounds w = widened(area);
  double dx = b.x - a.x, dy = b.y - a.y, t0 = 0, t1 = 1;
  if (!narrowed(-dx, a.x - w.x0, t0, t1) || !narrowed(dx, w.x1 - a.x, t0, t1) ||
      !narrowed(-dy, a.y - w.y0, t0, t1) || !narrowed(dy, w.y1 - a.y, t0, t1))
    return false;
  PixelPointF start = a;
  if (t0 > 0)
    a = within({start.x + t0 * dx, start.y + t0 * dy}, w);
  if (t1 < 1)
    b = within({start.x + t1 * dx, start.y + t1 * dy}, w);
  return true;
}

bool clipFill(double x, double y, double w, double h, PixelArea area, PixelBox &box) {
  if (!allFinite(x, y, w, h))
    return false;
  auto [x0, x1, y0, y1] = extentOf(x, y, w, h);
  x0 = std::max(x0, 0.0);
  y0 = std::max(y0, 0.0);
  x1 = std::min(x1, static_cast<double>(area.width));
  y1 = std::min(y1, static_cast<double>(area.height));
  if (x1 <= x0 || y1 <= y0)
    return false;
  box = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
         static_cast<int>(y1 - y0)};
  return true;
}

bool clipOutline(double x, double y, double w, double h, PixelArea area, PixelBox &box) {
  if (!allFinite(x, y, w, h))
    return false;
  auto [x0, x1, y0, y1] = extentOf(x, y, w, h);
  double right = area.width - 1, bottom = area.height - 1;
  bool columnsMeet = x1 >= 0 && x0 <= right, rowsMeet = y1 >= 0 && y0 <= bottom;
  bool sideShows = rowsMeet && ((x0 >= 0 && x0 <= right) || (x1 >= 0 && x1 <= right));
  bool endShows = columnsMeet && ((y0 >= 0 && y0 <= bottom) || (y1 >= 0 && y1 <= bottom));
  if (!sideShows && !endShows)
    return false;
  x0 = std::max(x0, -1.0);
  y0 = std::max(y0, -1.0);
  x1 = std::min(x1, right + 1);
  y1 = std::min(y1, bottom + 1);
  box = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
         static_cast<int>(y1 - y0)};
  return true;
}

bool withinProtocolRange(double x, double y, double w, double h) {
  auto [x0, x1, y0, y1] = extentOf(x, y, w, h);
  return x0 >= protocolMin && y0 >= protocolMin && x1 <= protocolMax && y1 <= protocolMax;
}

bool touchesArea(double x, double y, double w, double h, PixelArea area) {
  if (!allFinite(x, y, w, h))
    return false;
  auto [x0, x1, y0, y1] = extentOf(x, y, w, h);
  return x1 >= 0 && y1 >= 0 && x0 < area.width && y0 < area.height;
}

std::vector<PixelPointF> arcOutline(double x, double y, double w, double h, int angle1, int angle2,
                                    bool pieSlice) {
  double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
  double start = angle1 / 64.0 * pi / 180, sweep = angle2 / 64.0 * pi / 180;
  // A chord of angle a strays r (1 - cos(a / 2)) from the curve: at most a
  // quarter of a pixel with a = sqrt(2 / r).
  double radius = std::max({std::fabs(rx), std::fabs(ry), 1.0});
  double step = std::sqrt(2 / radius);
  int segments = static_cast<int>(std::ceil(std::fabs(sweep) / step));
  segments = std::clamp(segments, 1, mostArcSegments);
  std::vector<PixelPointF> points;
  if (pieSlice)
    points.push_back({cx, cy});
  for (int i = 0; i <= segments; ++i) {
    double a = start + sweep * i / segments;
    points.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
  }
  return points;
}

std::vector<PixelPointF> clipPolygon(const std::vector<PixelPointF> &polygon, PixelArea area) {
  Bounds b = widened(area);
  std::vector<PixelPointF> p = polygon;
  p = clippedBy(p, b, [&](const PixelPointF &q) { return q.x - b.x0; });
  p = clippedBy(p, b, [&](const PixelPointF &q) { return b.x1 - q.x; });
  p = clippedBy(p, b, [&](const PixelPointF &q) { return q.y - b.y0; });
  p = clippedBy(p, b, [&](const PixelPointF &q) { return b.y1 - q.y; });
  return p;
}

} // namespace kirvan
