// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase five: the schematic picture. It tiles the components once, draws the
// icons and panes that the current level of detail shows, and joins output
// tabs to input tabs of the same signal with straight lines.
//
// Visibility: at level L, a module or tri-state buffer (outputOverloadable)
// is shown only when L equals its level; any other component whenever L is
// at least its level, so raising the level replaces a module by its contents.
#include "Ph5.h"

#include <numeric>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "IconDraw.h"
#include "Ph2.h"
#include "Ph4.h"
#include "cmdLine.h"
#include "msiRT.h"

namespace kirvan {

PhaseFive *phaseFive = nullptr;

namespace {

// Components sharing a position string are numbered 1, 2, ... in index order
// (subPosition) and each learns how many share it (totalInThisPosition).
void stackingNumbers(std::vector<int> &subPosition, std::vector<int> &totalInThisPosition) {
  int n = phaseTwo->numberOfComponents;
  std::unordered_map<std::string_view, int> groupSize;
  groupSize.reserve(n);
  for (int c = 0; c < n; ++c)
    subPosition[c] = ++groupSize[phaseTwo->rcpos[c]];
  for (int c = 0; c < n; ++c)
    totalInThisPosition[c] = groupSize[phaseTwo->rcpos[c]];
}

bool drawsLineTo(const Tab &input) {
  return !connectMuxOnlyFlag || phaseTwo->logicEvaluate[input.cmp] == mux;
}

// The input tabs grouped by signal, each group in list order, so that pairing
// them with the output tabs stays linear: the tabs of signal s are
// tabs[first[s]] up to tabs[first[s + 1] - 1].
struct InputTabsBySignal {
  std::vector<int> first;
  std::vector<const Tab *> tabs;
  explicit InputTabsBySignal(const TabList &inputs) : first(phaseTwo->numberOfSignals + 1, 0) {
    for (const Tab *i = inputs.start; i != nullptr; i = i->link)
      ++first[i->signalIndex + 1];
    std::partial_sum(first.begin(), first.end(), first.begin());
    tabs.resize(first.back());
    std::vector<int> next(first.begin(), first.end() - 1);
    for (const Tab *i = inputs.start; i != nullptr; i = i->link)
      tabs[next[i->signalIndex]++] = i;
  }
};

} // namespace

PhaseFive::PhaseFive() : windexPointer(new Windex("Kirvan v20200116")) {
  superProbeSelect = 0;
  currentGraphicDisplayLevel = 1;
  interconnectFlag = 1;
  labelGateFlag = 1;
  drawComponentLeadsFlag = 1;
  labelLinesFlag = 0;
  superProbeCollect = 1;
  newWindowingMode = 1;
  tiledFlag = 0;
}

PhaseFive::~PhaseFive() {
  delete windexPointer;
}

bool PhaseFive::isShown(int c) const {
  if (phaseTwo->outputOverloadable[c])
    return currentGraphicDisplayLevel == phaseTwo->graphicLevel[c];
  return currentGraphicDisplayLevel >= phaseTwo->graphicLevel[c];
}

void PhaseFive::componentTiling(SchematicCell *schematic) {
  int n = phaseTwo->numberOfComponents;
  std::vector<int> subPosition(n), totalInThisPosition(n);
  stackingNumbers(subPosition, totalInThisPosition);
  for (int c = 0; c < n; ++c)
    enterSchematicCell(schematic, phaseTwo->rcpos[c]);
  for (int c = 0; c < n; ++c) {
    int x = 0, y = 0, w = worldMax, h = worldMax;
    schematicSubSpace(schematic, phaseTwo->rcpos[c], x, y, w, h);
    long long cellHeight = h, k = totalInThisPosition[c], i = subPosition[c];
    ScreenTile &tile = phaseTwo->tile[c];
    tile.x = x;
    tile.y = static_cast<int>(y + ((i - 1) * cellHeight) / k);
    tile.w = w;
    tile.h = static_cast<int>(cellHeight / k);
  }
  tiledFlag = 1;
}

// The tab lists are emptied first, so that a redraw while connections are
// off does not pile up duplicate tabs for the next connection pass.
void PhaseFive::drawSchematic() {
  inTab.clear();
  outTab.clear();
  for (int c = 0; c < phaseTwo->numberOfComponents; ++c)
    if (phaseTwo->iconArrays[c] != nullptr && isShown(c))
      iconDraw(c, phaseTwo->iconArrays[c]);
}

// Every output tab is joined to every input tab of its signal, input tabs in
// list order.
void PhaseFive::connect() {
  InputTabsBySignal inputs(inTab);
  for (const Tab *o = outTab.start; o != nullptr; o = o->link)
    for (int k = inputs.first[o->signalIndex]; k < inputs.first[o->signalIndex + 1]; ++k) {
      const Tab *i = inputs.tabs[k];
      if (drawsLineTo(*i))
        windexPointer->drawLine(o->xc, o->yc, i->xc, i->yc);
    }
  inTab.clear();
  outTab.clear();
}

void PhaseFive::drawPicture(bool connectLines) {
  drawSchematic();
  if (connectLines)
    connect();
  drawPanes();
  if (superProbeSelect)
    displaySuperProbes();
  if (displayTimeFlag)
    windexPointer->drawTimeAndQueue(phaseFour->time, phaseFour->eventQueue.getLength(), stallLevel);
}

void PhaseFive::drawPanes() {
  for (int c = 0; c < phaseTwo->numberOfComponents; ++c)
    if (phaseTwo->drawDynamic[c] != nullptr && isShown(c))
      phaseTwo->drawDynamic[c](c);
}

} // namespace kirvan
