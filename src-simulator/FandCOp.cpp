// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Function-key and cursor-key actions. The window's function, control and
// cursor keys and the start-up key scripts of the command line all end here.
// Redraws go through Windex::repaint, which draws nothing before the
// schematic is tiled, so scripted actions only change settings.
#include "FandCOp.h"

#include <algorithm>
#include <iostream>

#include "Ph2.h"
#include "Ph4.h"
#include "Ph5.h"
#include "cmdLine.h"

namespace kirvan {

namespace {

void toggle(int &flag) {
  flag ^= 1;
}

// The level of detail stays within 1 to the deepest level of the circuit.
void setDisplayLevel(int level) {
  phaseFive->currentGraphicDisplayLevel = std::clamp(level, 1, phaseTwo->maxGraphicDisplayLevel);
}

} // namespace

void FunctionKeyOperate(int keyChar) {
  PhaseFive &p = *phaseFive;
  switch (keyChar) {
  case 1:
    reStart = 1;
    return;
  case 2:
    toggle(p.interconnectFlag);
    break;
  case 3:
    toggle(p.labelGateFlag);
    break;
  case 4:
    toggle(p.drawComponentLeadsFlag);
    break;
  case 5:
    toggle(p.labelLinesFlag);
    break;
  case 6:
    toggle(displayTimeFlag);
    break;
  case 7:
    toggle(connectMuxOnlyFlag);
    return;
  case 8:
    toggle(p.superProbeSelect);
    break;
  case 9:
    toggle(p.newWindowingMode);
    break;
  case 10:
    done = 1;
    return;
  case 11:
    p.windexPointer->toggleLegend();
    return;
  case 20:
  case 35:
    setDisplayLevel(p.currentGraphicDisplayLevel + 1);
    break;
  case 21:
  case 33:
    setDisplayLevel(phaseTwo->maxGraphicDisplayLevel);
    break;
  case 24:
  case 27:
    setDisplayLevel(1);
    break;
  case 29:
  case 37:
    setDisplayLevel(p.currentGraphicDisplayLevel - 1);
    break;
  case 31:
    break;
  default:
    std::cerr << "Unused Function key F" << keyChar << "\n";
    return;
  }
  p.windexPointer->repaint();
}

void CursorKeyOperate(int keyChar) {
  switch (keyChar) {
  case 0:
    stallLevel++;
    break;
  case 1:
    stallLevel = 0;
    break;
  case 2:
    if (stallLevel > 0)
      stallLevel--;
    break;
  case 3:
    toggle(haltFlag);
    break;
  default:
    std::cerr << "Unused Cursor key = " << keyChar << "\n";
  }
}

} // namespace kirvan
