// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase four's lifetime: the engine object with its activation bookkeeping.
#include "Ph4.h"

#include <algorithm>

#include "Ph2.h"
#include "Ph3.h"
#include "msiRT.h"
#include "ssiRT.h"

namespace kirvan {

namespace {

size_t roomForArrays() {
  return ActivationSet::roomFor(phaseTwo->numberOfComponents) +
         TableArena::roomFor<SignalFanout>(phaseTwo->numberOfSignals);
}

// From this many components on, the wiring (32 bytes a component) no longer
// stays in the processor's second-level cache.
const int componentsListedAhead = 1 << 15;

// From this many signals on, the per-signal tables (about 40 bytes a signal)
// no longer stay in the last-level cache beside everything else.
const int signalsFetchedAhead = 1 << 18;

// A list of up to three components is copied in place.
SignalFanout fanoutOf(const int *list, int count, const int *pool) {
  SignalFanout f = {count, {0, 0, 0}};
  if (count > SignalFanout::mostInPlace)
    f.inPlace[0] = static_cast<int>(list - pool);
  else
    std::copy(list, list + count, f.inPlace);
  return f;
}

// A pair that draws stays with its callbacks.
GateKind gateKindOf(const CallbackPair &pair) {
  struct Known {
    functionPointer evaluate;
    GateKind kind;
  };
  const Known known[] = {{andGate, GateKind::andGate}, {orGate, GateKind::orGate},
                         {nand, GateKind::nand},       {nor, GateKind::nor},
                         {xorGate, GateKind::xorGate}, {xnor, GateKind::xnor},
                         {notGate, GateKind::notGate}, {dff, GateKind::dff}};
  if (pair.drawDynamic)
    return GateKind::none;
  for (const Known &k : known)
    if (pair.logicEvaluate == k.evaluate)
      return k.kind;
  return GateKind::none;
}

} // namespace

PhaseFour::PhaseFour()
    : time(0), statistics(), tables(roomForArrays()),
      activations(tables, phaseTwo->numberOfComponents),
      fanouts(tables.take<SignalFanout>(phaseTwo->numberOfSignals)),
      fanoutPool(phaseTwo->numberOfSignals > 0 ? phaseThree->activationList[0] : nullptr),
      listAhead(phaseTwo->numberOfComponents >= componentsListedAhead),
      fetchAhead(phaseTwo->numberOfSignals >= signalsFetchedAhead),
      scheduledLevels(phaseThree->scheduledSignals), scheduledTimes(phaseThree->scheduledTimes),
      whenScheduled(phaseThree->whenScheduled), wiring(phaseTwo->wiring),
      presentLevels(phaseThree->currentSignals) {
  std::fill(std::begin(gateOfPair), std::end(gateOfPair), GateKind::none);
  for (int k = 0; k < phaseTwo->numberOfCallbackPairs; k++)
    gateOfPair[k] = gateKindOf(phaseTwo->callbackPairs[k]);
  // A gate of hundreds of inputs leaves its kind to the callbacks.
  for (int c = 0; c < phaseTwo->numberOfComponents; c++) {
    const ComponentWiring &w = wiring[c];
    if (w.dataCount == wiringOverflow || w.controlCount == wiringOverflow)
      gateOfPair[w.callbacks] = GateKind::none;
  }
  for (int s = 0; s < phaseTwo->numberOfSignals; s++)
    fanouts[s] =
        fanoutOf(phaseThree->activationList[s], phaseThree->lengthOfActivationList[s], fanoutPool);
}

PhaseFour::~PhaseFour() = default;

} // namespace kirvan
