// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase four's lifetime: the engine object with its activation bookkeeping.
#include "Ph4.h"

#include <algorithm>

#include "Ph2.h"
#include "Ph3.h"

namespace kirvan {

namespace {

int wordsForBits(int n) {
  return n > 0 ? (n + 63) / 64 : 1;
}

int atLeastZero(int n) {
  return n > 0 ? n : 0;
}

size_t roomForArrays() {
  const int words = wordsForBits(phaseTwo->numberOfComponents);
  return TableArena::roomFor<unsigned long>(words) +
         TableArena::roomFor<unsigned long>(wordsForBits(words)) +
         TableArena::roomFor<int>(atLeastZero(phaseTwo->numberOfComponents)) +
         TableArena::roomFor<SignalFanout>(phaseTwo->numberOfSignals);
}

} // namespace

PhaseFour::PhaseFour()
    : time(0), tables(roomForArrays()), componentsActivatedMark(phaseThree->componentsActivated),
      activatedBits(tables.take<unsigned long>(wordsForBits(phaseTwo->numberOfComponents))),
      numberOfActivationWords(wordsForBits(phaseTwo->numberOfComponents)),
      summaryBits(tables.take<unsigned long>(wordsForBits(numberOfActivationWords))),
      numberOfSummaryWords(wordsForBits(numberOfActivationWords)),
      activatedList(tables.take<int>(atLeastZero(phaseTwo->numberOfComponents))),
      numberOfActivated(0), allActivated(0),
      fanouts(tables.take<SignalFanout>(phaseTwo->numberOfSignals)),
      fanoutPool(phaseTwo->numberOfSignals > 0 ? phaseThree->activationList[0] : nullptr),
      scheduledLevels(phaseThree->scheduledSignals) {
  for (int s = 0; s < phaseTwo->numberOfSignals; s++) {
    SignalFanout &f = fanouts[s];
    const int *list = phaseThree->activationList[s];
    f.count = phaseThree->lengthOfActivationList[s];
    if (f.count <= SignalFanout::mostInPlace)
      std::copy(list, list + f.count, f.inPlace);
    else
      f.inPlace[0] = static_cast<int>(list - fanoutPool);
  }
}

PhaseFour::~PhaseFour() = default;

} // namespace kirvan
