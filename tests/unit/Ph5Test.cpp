// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase five without a display: tiling (cells, stacking of shared positions),
// the visibility rule, and the tabs and super probes that drawing registers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Ph2.h"
#include "Ph5.h"
#include "TestNetlist.h"
#include "addStCmp.h"

using namespace kirvan;

namespace {

const int full = 16777215;

void idle(int) {}

std::vector<int> panesDrawn;
void recordPane(int c) {
  panesDrawn.push_back(c);
}

// A component of our own, registered through the real path.
void part(const SD &sd, const Signal &in, const Signal &out, int outputOverloadable = 0,
          const int *icon = rectIcon) {
  SecondaryEvaluatePointer none;
  none.s = nullptr;
  addStandardComponent(idle, none, icon, recordPane, nullptr, nullptr, outputOverloadable, 0,
                       "part", sd, in, Signal(0, "none"), out, 0, nullptr, 0, nullptr, 0, 0, 0);
}

// Builds quietly: the parts' inputs are deliberately left undriven.
void build(const std::function<void()> &netlist) {
  std::string warnings;
  buildTestNetlist(netlist, &warnings);
}

void tile() {
  SchematicCell root;
  phaseFive->componentTiling(&root);
}

struct Tile {
  int x, y, w, h;
  bool operator==(const Tile &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::ostream &operator<<(std::ostream &os, const Tile &t) {
  return os << "(" << t.x << ", " << t.y << ", " << t.w << ", " << t.h << ")";
}

Tile tileOf(int c) {
  const ScreenTile &t = phaseTwo->tile[c];
  return Tile{t.x, t.y, t.w, t.h};
}

class Ph5 : public testing::Test {
protected:
  void SetUp() override { panesDrawn.clear(); }
  void TearDown() override { tearDownTestNetlist(); }
};

// Rows 1 to 2 of column a: the cell 1a is (0, 0, full, 8388607), cut into
// strips of 8388607 / 3 = 2796202 in index order; 1 unit stays empty below.
TEST_F(Ph5, SharedPositionsStackInIndexOrder) {
  build([] {
    Signal s(1, "s");
    part(SD("1a"), s, Signal(0, "none")); // 0
    part(SD("2a"), s, Signal(0, "none")); // 1
    part(SD("1a"), s, Signal(0, "none")); // 2
    part(SD("2a"), s, Signal(0, "none")); // 3
    part(SD("1a"), s, Signal(0, "none")); // 4
  });
  EXPECT_EQ(phaseFive->tiledFlag, 0);
  tile();
  EXPECT_EQ(phaseFive->tiledFlag, 1);
  EXPECT_EQ(tileOf(0), (Tile{0, 0, full, 2796202}));
  EXPECT_EQ(tileOf(2), (Tile{0, 2796202, full, 2796202}));
  EXPECT_EQ(tileOf(4), (Tile{0, 5592404, full, 2796202}));
  EXPECT_EQ(tileOf(1), (Tile{0, 8388607, full, 4194303}));
  EXPECT_EQ(tileOf(3), (Tile{0, 12582910, full, 4194303}));
}

// (i - 1) x H exceeds the int range from the 130th component on.
TEST_F(Ph5, StackingProductDoesNotOverflow) {
  build([] {
    Signal s(1, "s");
    for (int i = 0; i < 300; ++i)
      part(SD("1a"), s, Signal(0, "none"));
  });
  tile();
  EXPECT_EQ(tileOf(129), (Tile{0, 7214202, full, 55924}));  // 129 * 16777215 / 300
  EXPECT_EQ(tileOf(299), (Tile{0, 16721290, full, 55924})); // 299 * 16777215 / 300
}

// A module and its contents share the cell; the level decides which is shown.
struct Visibility {
  int level;
  std::vector<int> shown; // components 0: module (level 1), 1: inside it (level 2),
                          // 2: plain (level 1), 3: two levels further in (level 3)
};

TEST_F(Ph5, ModuleOrItsContentsAreShownByLevel) {
  build([] {
    Signal a(1, "a"), b(1, "b");
    SD top("1a");
    part(top, a, b, 1);
    part(SD(top, "aa"), a, b);
    part(SD("2a"), a, b);
    part(SD(SD(top, "bb"), "aa"), a, b);
  });
  tile();
  const Visibility table[] = {{1, {0, 2}}, {2, {1, 2}}, {3, {1, 2, 3}}};
  for (const Visibility &v : table) {
    phaseFive->currentGraphicDisplayLevel = v.level;
    std::vector<int> shown;
    for (int c = 0; c < phaseTwo->numberOfComponents; ++c)
      if (phaseFive->isShown(c))
        shown.push_back(c);
    EXPECT_EQ(shown, v.shown) << "level " << v.level;
    panesDrawn.clear();
    phaseFive->drawPanes();
    EXPECT_EQ(panesDrawn, v.shown) << "level " << v.level;
    phaseFive->drawSchematic();
    std::vector<int> drawn; // each shown component registers one input tab
    for (const Tab *t = phaseFive->inTab.start; t; t = t->link)
      drawn.insert(drawn.begin(), t->cmp);
    EXPECT_EQ(drawn, v.shown) << "level " << v.level;
  }
  // Module and contents occupy the same cell of the top-level grid.
  EXPECT_EQ(tileOf(0), (Tile{0, 0, full, 8388607}));
  EXPECT_EQ(tileOf(1).y, 0);
  EXPECT_EQ(tileOf(2), (Tile{0, 8388607, full, 8388607}));
}

// Tile (0, 0, full, full): body from 4194303 both ways, 8388607 square.
// Inputs: spacing 4194303, tab height 838860; outputs: spacing 8388607, tab
// height 1677721. Data input 0 is the bottom lead.
TEST_F(Ph5, DrawingRegistersTabsAtTheLeadEnds) {
  Signal *in = nullptr, *out = nullptr;
  build([&] {
    in = new Signal(2, "in");
    out = new Signal(1, "out");
    part(SD("1a"), *in, *out);
  });
  tile();
  phaseFive->drawSchematic();
  const Tab *t = phaseFive->inTab.start; // most recent first: the bottom lead
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->signalIndex, in->serialNumber[0]);
  EXPECT_EQ(t->xc, 2097151);
  EXPECT_EQ(t->yc, 10485757);
  ASSERT_NE(t->link, nullptr);
  EXPECT_EQ(t->link->signalIndex, in->serialNumber[1]);
  EXPECT_EQ(t->link->yc, 6291454);
  EXPECT_EQ(t->link->link, nullptr);
  const Tab *o = phaseFive->outTab.start;
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->signalIndex, out->serialNumber[0]);
  EXPECT_EQ(o->xc, 14680062);
  EXPECT_EQ(o->yc, 8388606);
  EXPECT_EQ(o->link, nullptr);

  // The same boxes became super probes: output, then inputs bottom to top.
  const SuperProbe *p = phaseFive->superProbeList.start;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->signalIndex, out->serialNumber[0]);
  EXPECT_EQ((Tile{p->x, p->y, p->w, p->h}), (Tile{14260632, 7549745, 838860, 1677721}));
  p = p->link;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((Tile{p->x, p->y, p->w, p->h}), (Tile{1677721, 10066327, 838860, 838860}));
  p = p->link;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((Tile{p->x, p->y, p->w, p->h}), (Tile{1677721, 5872024, 838860, 838860}));
  EXPECT_EQ(p->link, nullptr);
  delete in;
  delete out;
}

int count(const Tab *t) {
  int n = 0;
  for (; t; t = t->link)
    ++n;
  return n;
}

int count(const SuperProbe *p) {
  int n = 0;
  for (; p; p = p->link)
    ++n;
  return n;
}

TEST_F(Ph5, RedrawingRegistersEachTabOnceAndOnlyTheFirstDrawingCollects) {
  build([] {
    Signal a(2, "a"), b(1, "b");
    part(SD("1a"), a, b);
    part(SD("1b"), b, a[0]);
  });
  tile();
  phaseFive->drawSchematic();
  phaseFive->superProbeCollect = 0;
  phaseFive->drawSchematic();
  EXPECT_EQ(count(phaseFive->inTab.start), 3);
  EXPECT_EQ(count(phaseFive->outTab.start), 2);
  EXPECT_EQ(count(phaseFive->superProbeList.start), 5);
  phaseFive->connect();
  EXPECT_EQ(phaseFive->inTab.start, nullptr);
  EXPECT_EQ(phaseFive->outTab.start, nullptr);
}

TEST_F(Ph5, LeadsOffOrNoIconRegisterNoTabs) {
  build([] {
    Signal a(1, "a"), b(1, "b");
    part(SD("1a"), a, b, 0, nullptr);
    part(SD("1b"), b, a);
  });
  tile();
  phaseFive->drawSchematic();
  ASSERT_EQ(count(phaseFive->inTab.start), 1);
  EXPECT_EQ(phaseFive->inTab.start->cmp, 1);
  phaseFive->drawPanes(); // the component without an icon still has its pane
  EXPECT_EQ(panesDrawn, (std::vector<int>{0, 1}));
  phaseFive->drawComponentLeadsFlag = 0;
  phaseFive->drawSchematic();
  EXPECT_EQ(phaseFive->inTab.start, nullptr);
  EXPECT_EQ(phaseFive->outTab.start, nullptr);
}

TEST_F(Ph5, ConstructorSettings) {
  build([] {});
  EXPECT_EQ(phaseFive->windexPointer->display, nullptr);
  EXPECT_EQ(phaseFive->superProbeCollect, 1);
  EXPECT_EQ(phaseFive->superProbeSelect, 0);
  EXPECT_EQ(phaseFive->newWindowingMode, 1);
  EXPECT_EQ(phaseFive->currentGraphicDisplayLevel, 1);
  EXPECT_EQ(phaseFive->interconnectFlag, 1);
  EXPECT_EQ(phaseFive->labelGateFlag, 1);
  EXPECT_EQ(phaseFive->drawComponentLeadsFlag, 1);
  EXPECT_EQ(phaseFive->labelLinesFlag, 0);
  int xs, ys, xe, ye;
  phaseFive->windexPointer->getView(&xs, &ys, &xe, &ye);
  EXPECT_EQ((Tile{xs, ys, xe, ye}), (Tile{0, 0, full, full}));
}

} // namespace
