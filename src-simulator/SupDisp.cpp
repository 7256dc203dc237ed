// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Super probes: every tab box of the first drawing, filled with the colour of
// its signal's present level.
#include "Pane.h"
#include "Ph3.h"
#include "Ph5.h"

namespace kirvan {

namespace {
const float superProbeShrink = 0.66f;
}

void PhaseFive::displaySuperProbes() {
  if (windexPointer->canvas == nullptr)
    return;
  for (const SuperProbe *p = superProbeList.start; p != nullptr; p = p->link)
    drawPane(p->x, p->y, p->w, p->h, phaseThree->currentSignals[p->signalIndex], true,
             superProbeShrink);
}

} // namespace kirvan
