// Phase four's lifetime: the engine object with its activation bookkeeping.
#include "Ph4.h"

#include "Ph2.h"
#include "Ph3.h"

PhaseFour::PhaseFour()
    : time(0), componentsActivatedMark(phaseThree->componentsActivated),
      activatedList(new int[phaseTwo->numberOfComponents > 0 ? phaseTwo->numberOfComponents : 1]),
      numberOfActivated(0), allActivated(0) {}

PhaseFour::~PhaseFour() {
  delete[] activatedList;
}
