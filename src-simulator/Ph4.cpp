// Phase four's lifetime: the engine object with its activation bookkeeping.
#include "Ph4.h"

#include "Ph2.h"
#include "Ph3.h"

namespace {

int wordsForBits(int n) {
  return n > 0 ? (n + 63) / 64 : 1;
}

int atLeastZero(int n) {
  return n > 0 ? n : 0;
}

size_t roomForArrays() {
  return TableArena::roomFor<unsigned long>(wordsForBits(phaseTwo->numberOfComponents)) +
         TableArena::roomFor<int>(atLeastZero(phaseTwo->numberOfComponents)) +
         TableArena::roomFor<int>(atLeastZero(phaseTwo->numberOfSignals) + 1);
}

} // namespace

PhaseFour::PhaseFour()
    : time(0), tables(roomForArrays()), componentsActivatedMark(phaseThree->componentsActivated),
      activatedBits(tables.take<unsigned long>(wordsForBits(phaseTwo->numberOfComponents))),
      numberOfActivationWords(wordsForBits(phaseTwo->numberOfComponents)),
      activatedList(tables.take<int>(atLeastZero(phaseTwo->numberOfComponents))),
      numberOfActivated(0), allActivated(0),
      fanoutStart(tables.take<int>(atLeastZero(phaseTwo->numberOfSignals) + 1)),
      fanout(phaseTwo->numberOfSignals > 0 ? phaseThree->activationList[0] : nullptr) {
  fanoutStart[0] = 0;
  for (int s = 0; s < phaseTwo->numberOfSignals; s++)
    fanoutStart[s + 1] = fanoutStart[s] + phaseThree->lengthOfActivationList[s];
}

PhaseFour::~PhaseFour() = default;
