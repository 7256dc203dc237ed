// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Clipping in window pixels, and the window's primitives drawing on a canvas
// that records what reaches it: whatever the view, nothing outside the window
// and nothing beyond the X protocol's 16-bit range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Clip.h"
#include "Ph5.h"
#include "SvgCanvas.h"
#include "TestNetlist.h"

using namespace kirvan;

namespace {

const PixelArea window{1025, 825};

TEST(ClipLine, SegmentsAreCutAtTheWidenedWindow) {
  struct Case {
    PixelPointF a, b;
    bool drawn;
    PixelPointF ca, cb;
  } cases[] = {
      {{10, 20}, {300, 400}, true, {10, 20}, {300, 400}},      // inside: unchanged
      {{-1e9, 100}, {1e9, 100}, true, {-1, 100}, {1025, 100}}, // across, far beyond 16 bits
      {{-1e9, -1e9}, {1e9, 1e9}, true, {-1, -1}, {825, 825}},  // the diagonal
      {{-1e9, 2000}, {1e9, 2000}, false, {}, {}},              // below the window
      {{2000, -5}, {3000, 900}, false, {}, {}},                // right of it
      {{500, 400}, {500, 1e12}, true, {500, 400}, {500, 825}}, // one end inside
      {{NAN, 0}, {10, 10}, false, {}, {}},                     // a degenerate view
      {{INFINITY, 0}, {10, 10}, false, {}, {}},
  };
  for (const Case &c : cases) {
    PixelPointF a = c.a, b = c.b;
    ASSERT_EQ(clipLine(a, b, window), c.drawn) << c.a.x << "," << c.a.y;
    if (!c.drawn)
      continue;
    EXPECT_NEAR(a.x, c.ca.x, 1e-6);
    EXPECT_NEAR(a.y, c.ca.y, 1e-6);
    EXPECT_NEAR(b.x, c.cb.x, 1e-6);
    EXPECT_NEAR(b.y, c.cb.y, 1e-6);
  }
}

TEST(ClipBoxes, FillsKeepTheirPixelsInsideAndOutlinesTheirVisibleEdges) {
  PixelBox box;
  ASSERT_TRUE(clipFill(10, 20, 30, 40, window, box));
  EXPECT_EQ((std::vector<int>{box.x, box.y, box.w, box.h}), (std::vector<int>{10, 20, 30, 40}));
  ASSERT_TRUE(clipFill(40, 60, -30, -40, window, box)); // an inverted view mirrors it
  EXPECT_EQ((std::vector<int>{box.x, box.y, box.w, box.h}), (std::vector<int>{10, 20, 30, 40}));
  ASSERT_TRUE(clipFill(-1e10, 100, 2e10, 5, window, box));
  EXPECT_EQ((std::vector<int>{box.x, box.y, box.w, box.h}), (std::vector<int>{0, 100, 1025, 5}));
  EXPECT_FALSE(clipFill(1025, 0, 10, 10, window, box));
  EXPECT_FALSE(clipFill(5, 5, 0, 10, window, box));

  ASSERT_TRUE(clipOutline(10, 20, 30, 40, window, box));
  EXPECT_EQ((std::vector<int>{box.x, box.y, box.w, box.h}), (std::vector<int>{10, 20, 30, 40}));
  // Only the left edge shows: the others move to just outside.
  ASSERT_TRUE(clipOutline(100, -1e9, 1e9, 2e9, window, box));
  EXPECT_EQ((std::vector<int>{box.x, box.y, box.w, box.h}), (std::vector<int>{100, -1, 925, 826}));
  // A box around the whole window shows no edge.
  EXPECT_FALSE(clipOutline(-1e9, -1e9, 2e9, 2e9, window, box));
  EXPECT_FALSE(clipOutline(2000, 10, 5, 5, window, box));
}

TEST(ClipPolygon, APolygonIsCutToTheWidenedWindow) {
  std::vector<PixelPointF> big = {{-1e9, -1e9}, {1e9, -1e9}, {1e9, 1e9}, {-1e9, 1e9}};
  std::vector<PixelPointF> cut = clipPolygon(big, window);
  ASSERT_EQ(cut.size(), 4u);
  for (const PixelPointF &p : cut) {
    EXPECT_TRUE(p.x == -1 || p.x == 1025) << p.x;
    EXPECT_TRUE(p.y == -1 || p.y == 825) << p.y;
  }
  EXPECT_TRUE(clipPolygon({{2000, 0}, {3000, 0}, {2500, 100}}, window).empty());
}

TEST(ArcOutline, PointsStayOnTheEllipse) {
  std::vector<PixelPointF> points = arcOutline(0, 0, 2e6, 1e6, 0, 90 * 64, true);
  ASSERT_GT(points.size(), 100u);
  EXPECT_EQ(points.front().x, 1e6); // the centre of a pie slice
  EXPECT_EQ(points.front().y, 5e5);
  EXPECT_NEAR(points[1].x, 2e6, 1e-6);   // three o'clock
  EXPECT_NEAR(points.back().y, 0, 1e-6); // twelve o'clock
}

// What reaches a canvas, one entry per primitive: its pixel extent. Arcs and
// text go to the server as they are once they fit its range, which clips
// them itself; they are kept apart.
class RecordingCanvas : public Canvas {
public:
  std::vector<std::vector<int>> calls, whole;
  void fill(Ink, int x, int y, int w, int h) override {
    calls.push_back({x, y, x + w - 1, y + h - 1});
  }
  void line(int x0, int y0, int x1, int y1, bool) override { calls.push_back({x0, y0, x1, y1}); }
  void outline(int x, int y, int w, int h) override { calls.push_back({x, y, x + w, y + h}); }
  void arc(int x, int y, int w, int h, int, int, bool) override {
    whole.push_back({x, y, x + w, y + h});
  }
  void polygon(const PixelPoint *p, int n) override {
    for (int i = 0; i < n; ++i)
      calls.push_back({p[i].x, p[i].y, p[i].x, p[i].y});
  }
  void text(int x, int y, const char *) override { whole.push_back({x, y, x, y}); }
};

class Primitives : public testing::Test {
protected:
  Windex *w = nullptr;
  RecordingCanvas canvas;
  void SetUp() override {
    buildTestNetlist([] {});
    w = phaseFive->windexPointer;
    w->drawOn(&canvas, window.width, window.height);
  }
  void TearDown() override {
    w->drawOn(nullptr, 0, 0);
    tearDownTestNetlist();
  }
  // Every primitive of a component's picture at a world box.
  void drawAll(int x, int y, int s) {
    w->drawLine(x, y, x + s, y + s);
    w->drawLine_BOLD(x + s, y, x, y + s);
    w->drawRectangle(x, y, s, s);
    w->drawFilledRectangle_ONE(x, y, s, s);
    w->clearArea(x, y, s, s);
    w->clearBox(x, y, s, s);
    w->drawCircle(x, y, s, s, 0, 360 * 64);
    w->drawFilledCircle(x, y, s, s, 0, 90 * 64);
    w->drawText(x, y, "label");
  }
  // Every coordinate that reached the canvas lies within a pixel of the window.
  void expectInsideWindow(const char *what) {
    for (const std::vector<int> &c : canvas.calls) {
      EXPECT_TRUE(c[0] >= -1 && c[0] <= window.width && c[2] >= -1 && c[2] <= window.width)
          << what << ": x " << c[0] << " " << c[2];
      EXPECT_TRUE(c[1] >= -1 && c[1] <= window.height && c[3] >= -1 && c[3] <= window.height)
          << what << ": y " << c[1] << " " << c[3];
    }
    for (const std::vector<int> &c : canvas.whole)
      for (int v : c)
        EXPECT_TRUE(v >= -32768 && v <= 32767) << what << ": " << v;
  }
};

// Views 20 world units wide down to 1: a world box a million units wide
// then spans billions of pixels.
TEST_F(Primitives, DeepZoomsReachTheCanvasOnlyInsideTheWindow) {
  for (int extent : {20000, 20, 1}) {
    canvas.calls.clear();
    w->setView(5000000, 5000000, 5000000 + extent, 5000000 + extent);
    drawAll(4000000, 4000000, 2000000); // around the view
    drawAll(0, 0, 1000000);             // far above and left of it
    drawAll(4999990, 4999000, 2000);    // crossing it
    expectInsideWindow("zoomed");
  }
}

// The lines of a world box far away from a tiny view pass nowhere near it.
TEST_F(Primitives, ABoxFarFromTheViewDrawsNothing) {
  w->setView(328 * 16384, 185 * 16384, 348 * 16384, 205 * 16384);
  drawAll(0, 12000000, 4000000);
  w->drawText(0, 100, "a long way off");
  EXPECT_TRUE(canvas.calls.empty());
  EXPECT_TRUE(canvas.whole.empty());
}

TEST_F(Primitives, ADegenerateViewDrawsNothing) {
  w->setView(100, 100, 100, 100);
  drawAll(0, 0, 1000);
  EXPECT_TRUE(canvas.calls.empty());
  EXPECT_TRUE(canvas.whole.empty());
}

// The SVG of a few primitives: one element each, in window pixels.
TEST(Svg, PrimitivesBecomeElementsInWindowPixels) {
  SvgCanvas svg(100, 50, 11, 2, 6);
  svg.fill(Ink::ONE, 1, 2, 3, 4);
  svg.line(0, 0, 10, 0, false);
  svg.outline(5, 5, 10, 10);
  svg.text(3, 20, "a<b&c\xe9");
  std::string d = svg.document();
  EXPECT_NE(d.find("width=\"100\" height=\"50\""), std::string::npos);
  EXPECT_NE(d.find("<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"#008000\"/>"),
            std::string::npos);
  EXPECT_NE(d.find("<line x1=\"0.5\" y1=\"0.5\" x2=\"10.5\" y2=\"0.5\""), std::string::npos);
  EXPECT_NE(d.find("<rect x=\"5.5\" y=\"5.5\" width=\"10\" height=\"10\" fill=\"none\""),
            std::string::npos);
  EXPECT_NE(d.find("<rect x=\"3\" y=\"9\" width=\"36\" height=\"13\" fill=\"#FFFFFF\"/>"),
            std::string::npos);
  EXPECT_NE(d.find(">a&lt;b&amp;c&#233;</text>"), std::string::npos);
}

} // namespace
