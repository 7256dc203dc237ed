// Phase four's lifetime: the engine object with its activation bookkeeping.
#include "Ph4.h"

#include "Ph2.h"
#include "Ph3.h"

namespace {

int wordsForBits(int n) {
  return n > 0 ? (n + 63) / 64 : 1;
}

} // namespace

PhaseFour::PhaseFour()
    : time(0), componentsActivatedMark(phaseThree->componentsActivated),
      activatedBits(new unsigned long[wordsForBits(phaseTwo->numberOfComponents)]()),
      numberOfActivationWords(wordsForBits(phaseTwo->numberOfComponents)),
      activatedList(new int[phaseTwo->numberOfComponents > 0 ? phaseTwo->numberOfComponents : 1]),
      numberOfActivated(0), allActivated(0),
      fanoutStart(new int[(phaseTwo->numberOfSignals > 0 ? phaseTwo->numberOfSignals : 0) + 1]),
      fanout(phaseTwo->numberOfSignals > 0 ? phaseThree->activationList[0] : nullptr) {
  fanoutStart[0] = 0;
  for (int s = 0; s < phaseTwo->numberOfSignals; s++)
    fanoutStart[s + 1] = fanoutStart[s] + phaseThree->lengthOfActivationList[s];
}

PhaseFour::~PhaseFour() {
  delete[] activatedBits;
  delete[] activatedList;
  delete[] fanoutStart;
}
