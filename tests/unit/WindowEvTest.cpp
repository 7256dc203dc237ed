// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The pure parts of the window's event side: key-symbol classes, pointer
// packing, the sub-window's regions, dragging and re-centring, and the
// display-less behaviour of the event and redraw operations.
#include <gtest/gtest.h>
#include <vector>

#include "FandCOp.h"
#include "Ph2.h"
#include "Ph5.h"
#include "Schmtc.h"
#include "TestNetlist.h"
#include "Window.h"
#include "addStCmp.h"
#include "cmdLine.h"

using namespace kirvan;

namespace {

TEST(KeySymbol, FunctionKeysAndTheCursorBlockHaveTypesOfTheirOwn) {
  struct Case {
    unsigned long symbol;
    int type, keyChar;
  } cases[] = {
      {0xFFBD, noEvent, -7},          // just below F1
      {0xFFBE, functionKeyEvent, 1},  // F1
      {0xFFC7, functionKeyEvent, 10}, // F10
      {0xFFE0, functionKeyEvent, 35}, // F35
      {0xFFE1, noEvent, -7},          // Shift_L, just above F35
      {0xFF4F, noEvent, -7},          // just below Home
      {0xFF50, cursorKeyEvent, -1},   // Home
      {0xFF51, cursorKeyEvent, 0},    // Left
      {0xFF52, cursorKeyEvent, 1},    // Up
      {0xFF53, cursorKeyEvent, 2},    // Right
      {0xFF54, cursorKeyEvent, 3},    // Down
      {0xFF55, cursorKeyEvent, 4},    // Page Up
      {0xFF56, cursorKeyEvent, 5},    // Page Down
      {0xFF57, cursorKeyEvent, 6},    // End
      {0xFF5F, cursorKeyEvent, 14},   // last of the block
      {0xFF60, noEvent, -7},          // Select, just above it
      {0xFF0D, noEvent, -7},          // Return is read as text
      {'a', noEvent, -7},
  };
  for (const Case &c : cases) {
    int keyChar = -7;
    EXPECT_EQ(classifyKeySymbol(c.symbol, keyChar), c.type) << std::hex << c.symbol;
    EXPECT_EQ(keyChar, c.keyChar) << std::hex << c.symbol;
  }
}

TEST(Pointer, PacksButtonAndPositionAndUnpacksThem) {
  struct Case {
    int button, x, y, packed, unpackedX, unpackedY;
  } cases[] = {
      {1, 0, 0, 16777216, 0, 0},
      {2, 100, 200, 33964232, 100, 200},
      {3, 4095, 4095, 67108863, 4095, 4095},
      {0, 1025, 825, 4199225, 1025, 825},
      // Clamped: left of, above, right of and below the coordinate range.
      {1, -5, 10, 16777226, 0, 10},
      {1, 10, -1, 16818176, 10, 0},
      {1, -300, -40, 16777216, 0, 0},
      {5, 5000, 7000, 100663295, 4095, 4095},
  };
  for (const Case &c : cases) {
    int packed = packPointer(c.button, c.x, c.y);
    EXPECT_EQ(packed, c.packed) << c.button << " " << c.x << " " << c.y;
    EXPECT_EQ(pointerButton(packed), c.button);
    EXPECT_EQ(pointerX(packed), c.unpackedX);
    EXPECT_EQ(pointerY(packed), c.unpackedY);
  }
}

TEST(SubWindowRegion, BordersAreAnEighthWideAndEdgesCountAsInside) {
  // Pixels 100 to 180 across and 200 to 280 down: bands of 10 pixels.
  struct Case {
    int x, y, region;
  } cases[] = {
      {99, 240, 0},  {181, 240, 0}, {140, 199, 0}, {140, 281, 0}, // just outside
      {100, 200, 2}, {180, 200, 4}, {100, 280, 7}, {180, 280, 9}, // the corners, inclusive
      {109, 240, 5}, {110, 240, 1}, {170, 240, 1}, {171, 240, 6}, // across the middle row
      {140, 209, 3}, {140, 210, 1}, {140, 269, 1}, {140, 270, 8}, // down the centre column
      {105, 275, 7}, {175, 205, 4}, {140, 240, 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(subWindowRegion(c.x, c.y, 100, 200, 180, 280), c.region) << c.x << "," << c.y;
}

TEST(SubWindowRegion, NarrowSubWindowsHaveNoSideBands) {
  // 7 pixels across: no left or right band; 80 down: top and bottom bands.
  struct Case {
    int x, y, region;
  } cases[] = {
      {100, 240, 1}, {107, 240, 1}, {103, 200, 3}, {107, 280, 8}, {108, 240, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(subWindowRegion(c.x, c.y, 100, 200, 107, 280), c.region) << c.x << "," << c.y;
  // A single pixel is its bottom band.
  EXPECT_EQ(subWindowRegion(100, 200, 100, 200, 100, 200), 8);
}

TEST(SubWindowRegion, AnInvertedSubWindowContainsNothing) {
  EXPECT_EQ(subWindowRegion(140, 240, 180, 200, 100, 280), 0);
  EXPECT_EQ(subWindowRegion(140, 240, 100, 280, 180, 200), 0);
}

// A display-less window with a pixel size set by hand.
class SubWindow : public testing::Test {
protected:
  Windex *w = nullptr;
  void SetUp() override {
    buildTestNetlist([] {});
    w = phaseFive->windexPointer;
    w->xPixels = w->yPixels = 1024;
    w->setView(0, 0, 1 << 20, 1 << 20); // 1024 world units per pixel
    w->setSubWin();
  }
  void TearDown() override { tearDownTestNetlist(); }
  std::vector<int> view() const { return {w->viewXs, w->viewYs, w->viewXe, w->viewYe}; }
  std::vector<int> subWindow() const {
    return {w->subWinXs, w->subWinYs, w->subWinXe, w->subWinYe};
  }
};

TEST_F(SubWindow, SetSubWinTakesTheMiddleQuarterOfTheView) {
  w->setView(0, 0, worldMax, worldMax);
  w->setSubWin();
  EXPECT_EQ(subWindow(), (std::vector<int>{6291453, 6291453, 10485755, 10485755}));
  w->setView(100, 200, 900, 1000);
  w->setSubWin();
  EXPECT_EQ(subWindow(), (std::vector<int>{400, 500, 600, 700}));
  // An inverted view: an eighth of -801 is -101, rounded toward minus infinity.
  w->setView(801, 0, 0, 8);
  w->setSubWin();
  EXPECT_EQ(subWindow(), (std::vector<int>{498, 3, 296, 5}));
}

TEST_F(SubWindow, SubWinToViewWinMakesTheSubWindowTheView) {
  w->subWinToViewWin();
  EXPECT_EQ(view(), (std::vector<int>{393216, 393216, 655360, 655360}));
  EXPECT_EQ(subWindow(), (std::vector<int>{393216, 393216, 655360, 655360}));
}

TEST_F(SubWindow, EachRegionDragsItsEdges) {
  // Moved by 2 pixels right and 3 down: 2048 and 3072 world units.
  const int s = 393216, e = 655360, dx = 2048, dy = 3072;
  struct Case {
    int state;
    std::vector<int> expected; // xs, ys, xe, ye
  } cases[] = {
      {0, {s, s, e, e}},           {1, {s + dx, s + dy, e + dx, e + dy}},
      {2, {s + dx, s + dy, e, e}}, {3, {s, s + dy, e, e}},
      {4, {s, s + dy, e + dx, e}}, {5, {s + dx, s, e, e}},
      {6, {s, s, e + dx, e}},      {7, {s + dx, s, e, e + dy}},
      {8, {s, s, e, e + dy}},      {9, {s, s, e + dx, e + dy}},
      {10, {s, s, e, e}},          {-1, {s, s, e, e}},
  };
  for (const Case &c : cases) {
    w->setSubWin();
    w->adjustSubWindow(c.state, 502, 703, 500, 700);
    EXPECT_EQ(subWindow(), c.expected) << "state " << c.state;
  }
}

TEST_F(SubWindow, EdgesMayCrossAndLeaveTheView) {
  w->adjustSubWindow(5, 900, 0, 500, 0); // left edge 400 pixels right, past the right one
  EXPECT_EQ(subWindow(), (std::vector<int>{802816, 393216, 655360, 655360}));
  w->adjustSubWindow(3, 0, -500, 0, 0);
  EXPECT_EQ(subWindow(), (std::vector<int>{802816, -118784, 655360, 655360}));
}

// The moved edge is computed in single precision as a whole and truncated
// toward zero: a third of a world unit per pixel here.
TEST_F(SubWindow, MovedEdgesAreTruncated) {
  w->xPixels = w->yPixels = 300;
  w->setView(0, 0, 1000, 1000);
  w->setSubWin(); // 375 to 625
  w->adjustSubWindow(5, 1, 0, 0, 0);
  EXPECT_EQ(w->subWinXs, 378); // 375 + 3.33
  w->adjustSubWindow(8, 0, 0, 0, 1);
  EXPECT_EQ(w->subWinYe, 621); // 625 - 3.33
  w->adjustSubWindow(6, 0, 0, 7, 0);
  EXPECT_EQ(w->subWinXe, 601); // 625 - 23.33
}

TEST_F(SubWindow, AWindowWithoutPixelsDoesNotMoveIt) {
  w->xPixels = w->yPixels = 0;
  w->adjustSubWindow(1, 10, 10, 0, 0);
  EXPECT_EQ(subWindow(), (std::vector<int>{393216, 393216, 655360, 655360}));
}

TEST_F(SubWindow, HitTestScalesTheSubWindowToPixels) {
  // Pixels 384 to 640 on both axes, bands of 32.
  EXPECT_EQ(w->pointInSubWindow(384, 384), 2);
  EXPECT_EQ(w->pointInSubWindow(500, 400), 3);
  EXPECT_EQ(w->pointInSubWindow(640, 500), 6);
  EXPECT_EQ(w->pointInSubWindow(500, 500), 1);
  EXPECT_EQ(w->pointInSubWindow(641, 500), 0);
  // After zooming in, the whole window is the sub-window.
  w->subWinToViewWin();
  EXPECT_EQ(w->pointInSubWindow(2, 2), 2);
  EXPECT_EQ(w->pointInSubWindow(1020, 500), 6);
  EXPECT_EQ(w->pointInSubWindow(500, 500), 1);
}

int paneDraws = 0;
void countPaneDraw(int) {
  paneDraws++;
}

// Wheel steps about a pointer: the world point under it stays there at every
// depth, to the half world unit the whole-unit view allows, down to the
// narrowest view; as many steps back return to the view they started from.
TEST_F(SubWindow, WheelStepsKeepThePointersPointAndStepBackToTheStart) {
  w->setView(0, 0, worldMax, worldMax);
  auto under = [](int start, int end, int pixel) {
    return start + (static_cast<double>(end) - start) * pixel / 1024;
  };
  for (const int pointer : {182, 853}) {
    const double point = under(0, worldMax, pointer);
    int steps = 0;
    for (; steps < 80 && w->viewXe - w->viewXs > 16; steps++) {
      dispatchWindowEvent(buttonPressEvent, packPointer(4, pointer, pointer));
      ASSERT_NEAR(under(w->viewXs, w->viewXe, pointer), point, 0.5) << steps + 1 << " steps in";
      ASSERT_NEAR(under(w->viewYs, w->viewYe, pointer), point, 0.5) << steps + 1 << " steps in";
    }
    for (int k = 0; k < steps; k++)
      dispatchWindowEvent(buttonPressEvent, packPointer(5, pointer, pointer));
    EXPECT_EQ(view(), (std::vector<int>{0, 0, worldMax, worldMax})) << steps << " steps back";
  }
}

// Without a display there is nothing to read and nothing is drawn, so the
// pane callbacks (which trace on the console then) are not run.
TEST(NoDisplay, EventsAndRedrawsDoNothing) {
  buildTestNetlist([] {
    const Signal none(0, "UnNamed");
    Signal out(1, "p");
    SecondaryEvaluatePointer nothing;
    nothing.s = nullptr;
    addStandardComponent(nullptr, nothing, nullptr, countPaneDraw, nullptr, nullptr, 0, 0, "P",
                         SD("1a"), none, none, out, 0, nullptr, 0, nullptr, 0, 0, 0);
  });
  phaseFive->tiledFlag = 1;
  Windex &w = *phaseFive->windexPointer;
  int type = 5, keyChar = 77;
  w.checkEvent(type, keyChar);
  EXPECT_EQ(type, noEvent);
  EXPECT_EQ(keyChar, 77);
  paneDraws = 0;
  testing::internal::CaptureStderr();
  w.repaint();
  redrawPicture(true);
  w.drawSubWindow();
  w.setCursor(3);
  w.buttonPoint(10, 10);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(paneDraws, 0);
  EXPECT_FALSE(pictureReady());
  tearDownTestNetlist();
}

} // namespace
