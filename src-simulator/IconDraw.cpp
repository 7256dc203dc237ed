// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Drawing one component inside its tile: the icon's polylines scaled into the
// body, the label above the body, and one lead with a tab per input (left)
// and per output (right). Every drawn tab is registered for the connecting
// lines and, during the first drawing, as a super probe.
//
// Tile layout across its width: blank 0.10, input tabs 0.05, input leads
// 0.10, body 0.50, output leads 0.10, output tabs 0.05, blank; the body fills
// the middle half of the height and the leads are spread over it.
#include "IconDraw.h"

#include "Ph2.h"
#include "Ph5.h"

namespace kirvan {

namespace {

const float fBlank = 0.1f;
const float fTab = 0.05f;
const float fLine = 0.1f;
const float fComp = 0.5f;
const int iconScale = 1000;
const double tabHeightShare = 0.2; // of the lead spacing

struct TileLayout {
  float x, y;
  float dxBlank, dxTab, dxLine, dxComp;
  int xs, ys, ws, hs; // the body
};

TileLayout layoutOf(const ScreenTile &tile) {
  TileLayout t;
  float w = static_cast<float>(tile.w), h = static_cast<float>(tile.h);
  t.x = static_cast<float>(tile.x);
  t.y = static_cast<float>(tile.y);
  t.dxBlank = w * fBlank;
  t.dxTab = w * fTab;
  t.dxLine = w * fLine;
  t.dxComp = w * fComp;
  float dyBlank = h * fBlank, dyComp = h * fComp;
  float dySpace = (h - 2 * dyBlank - dyComp) / 2;
  t.xs = static_cast<int>(t.x + t.dxBlank + t.dxTab + t.dxLine);
  t.ys = static_cast<int>(t.y + dyBlank + dySpace);
  t.ws = static_cast<int>(t.dxComp);
  t.hs = static_cast<int>(dyComp);
  return t;
}

void drawIcon(Windex *window, const int *icon, const TileLayout &t) {
  int parts = icon[0];
  const int *vertex = icon + 1 + parts;
  for (int p = 0; p < parts; ++p) {
    int n = icon[1 + p];
    for (int v = 1; v < n; ++v) {
      const int *a = vertex + 2 * (v - 1);
      const int *b = vertex + 2 * v;
      window->drawLine(TrX(a[0], t.xs, t.ws, iconScale), TrY(a[1], t.ys, t.hs, iconScale),
                       TrX(b[0], t.xs, t.ws, iconScale), TrY(b[1], t.ys, t.hs, iconScale));
    }
    if (n > 0)
      vertex += 2 * n;
  }
}

// One side's leads: where they run and where their tabs sit, in world x.
struct LeadSide {
  float leadStart, leadEnd, tabLeft, labelX;
  bool labelBeforeTab; // inputs write the name first, outputs after the tab
  TabList *tabs;
};

void drawText(Windex *window, int x, int y, const char *text) {
  if (text != nullptr)
    window->drawText(x, y, text);
}

void drawLead(int cind, int signal, const LeadSide &side, const TileLayout &t, int delta, int k) {
  Windex *window = phaseFive->windexPointer;
  double centre = t.ys + delta * (k + 0.5);
  int yk = static_cast<int>(centre);
  float tabHeight = static_cast<float>(delta * tabHeightShare);
  int tabTop = static_cast<int>(centre - tabHeight / 2);
  int tabLeft = static_cast<int>(side.tabLeft);
  int tabWidth = static_cast<int>(t.dxTab);
  const char *name = phaseTwo->signalNames[signal];
  window->drawLine(static_cast<int>(side.leadStart), yk, static_cast<int>(side.leadEnd), yk);
  if (phaseFive->labelLinesFlag && side.labelBeforeTab)
    drawText(window, static_cast<int>(side.labelX), yk, name);
  window->drawRectangle(tabLeft, tabTop, tabWidth, static_cast<int>(tabHeight));
  side.tabs->addTab(cind, signal, static_cast<int>(side.tabLeft + t.dxTab / 2), yk);
  if (phaseFive->superProbeCollect)
    phaseFive->superProbeList.addSuperProbe(signal, tabLeft, tabTop, tabWidth,
                                            static_cast<int>(tabHeight));
  if (phaseFive->labelLinesFlag && !side.labelBeforeTab)
    drawText(window, static_cast<int>(side.labelX), yk, name);
}

// Control inputs first from the top, then data inputs, each last one first.
void drawInputs(int cind, const TileLayout &t) {
  int controls = phaseTwo->numberOfControlInputs[cind];
  int n = phaseTwo->numberOfDataInputs[cind] + controls;
  if (n <= 0)
    return;
  float leadStart = t.x + t.dxBlank + t.dxTab;
  LeadSide side{leadStart, static_cast<float>(t.xs), t.x + t.dxBlank, leadStart,
                true,      &phaseFive->inTab};
  int delta = t.hs / n;
  for (int k = 0; k < n; ++k) {
    int signal = k < controls ? phaseTwo->controlInputs[cind][controls - 1 - k]
                              : phaseTwo->dataInputs[cind][n - 1 - k];
    drawLead(cind, signal, side, t, delta, k);
  }
}

// Output 0 is the bottom lead.
void drawOutputs(int cind, const TileLayout &t) {
  int m = phaseTwo->numberOfOutputs[cind];
  if (m <= 0)
    return;
  float leadStart = t.x + t.dxBlank + t.dxTab + t.dxLine + t.dxComp;
  float tabLeft = leadStart + t.dxLine;
  LeadSide side{leadStart, tabLeft, tabLeft, leadStart, false, &phaseFive->outTab};
  int delta = t.hs / m;
  for (int k = 0; k < m; ++k)
    drawLead(cind, phaseTwo->outputs[cind][m - 1 - k], side, t, delta, k);
}

} // namespace

int TrX(int x, int xs, int ws, int scale) {
  return static_cast<int>(static_cast<float>(xs) +
                          (static_cast<float>(ws) * static_cast<float>(x)) /
                              static_cast<float>(scale));
}

int TrY(int y, int ys, int hs, int scale) {
  return TrX(y, ys, hs, scale);
}

void iconDraw(int cind, const int *icon) {
  TileLayout t = layoutOf(phaseTwo->tile[cind]);
  Windex *window = phaseFive->windexPointer;
  drawIcon(window, icon, t);
  if (phaseFive->labelGateFlag)
    drawText(window, t.xs, t.ys, phaseTwo->decal[cind]);
  if (!phaseFive->drawComponentLeadsFlag)
    return;
  drawInputs(cind, t);
  drawOutputs(cind, t);
}

} // namespace kirvan
