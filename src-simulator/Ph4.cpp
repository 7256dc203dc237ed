// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase four's lifetime: the engine object with its activation bookkeeping.
#include "Ph4.h"

#include <algorithm>

#include "Ph2.h"
#include "Ph3.h"

namespace kirvan {

namespace {

size_t roomForArrays() {
  return ActivationSet::roomFor(phaseTwo->numberOfComponents) +
         TableArena::roomFor<SignalFanout>(phaseTwo->numberOfSignals);
}

} // namespace

PhaseFour::PhaseFour()
    : time(0), tables(roomForArrays()), componentsActivatedMark(phaseThree->componentsActivated),
      activations(tables, phaseTwo->numberOfComponents),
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
