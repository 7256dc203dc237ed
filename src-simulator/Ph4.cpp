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
         TableArena::roomFor<SignalFanout>(phaseTwo->numberOfSignals) +
         TableArena::roomFor<GateInPass>(phaseTwo->numberOfComponents) +
         TableArena::roomFor<QueuedChange>(phaseTwo->numberOfComponents);
}

// From this many components on, what a pass reads of its components (16
// bytes a component, and the 32-byte wiring of those not looked up) no longer
// stays in the processor's second-level cache beside the per-signal tables.
const int componentsListedAhead = 1 << 15;

// From this many signals on, the per-signal tables (about 40 bytes a signal)
// no longer stay in the last-level cache beside everything else.
const int signalsFetchedAhead = 1 << 18;

// What a signal is to a component on its activation list (SignalFanout).
enum class Part { always, clock, dataAlone };

Part partOf(int c, int s, const std::vector<bool> &maySettle) {
  if (!maySettle[c])
    return Part::always;
  const int *pins = phaseTwo->dataPinsOf(c); // reset, clock, D, set
  if (s == pins[0] || s == pins[3])
    return Part::always;
  if (s == pins[1])
    return Part::clock;
  return s == pins[2] ? Part::dataAlone : Part::always;
}

// The components of one list in the order of their parts, and how many of
// the first two parts there are.
struct OrderedList {
  std::vector<int> components;
  int always = 0, clocked = 0;
};

void orderList(int s, const std::vector<bool> &maySettle, OrderedList &ordered) {
  const int *list = phaseThree->activationList[s];
  const int count = phaseThree->lengthOfActivationList[s];
  ordered.components.clear();
  for (const Part part : {Part::always, Part::clock, Part::dataAlone}) {
    for (int k = 0; k < count; k++)
      if (partOf(list[k], s, maySettle) == part)
        ordered.components.push_back(list[k]);
    const int listed = static_cast<int>(ordered.components.size());
    if (part == Part::always)
      ordered.always = listed;
    else if (part == Part::clock)
      ordered.clocked = listed - ordered.always;
  }
}

bool keptInPlace(const OrderedList &ordered) {
  return ordered.always <= SignalFanout::mostInPlace && ordered.clocked == 0;
}

// The components marked while every flip-flop is settled.
int settledCount(const OrderedList &ordered) {
  return ordered.always + ordered.clocked;
}

// How many components drive each signal.
std::vector<int> driversOfSignals() {
  std::vector<int> drivers(phaseTwo->numberOfSignals > 0 ? phaseTwo->numberOfSignals : 0, 0);
  for (int c = 0; c < phaseTwo->numberOfComponents; c++) {
    const int *outs = phaseTwo->outputPinsOf(c);
    for (int p = 0; p < phaseTwo->outputCountOf(c); p++)
      drivers[outs[p]]++;
  }
  return drivers;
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

// The kind of the same gate with exactly two inputs.
GateKind withTwoInputs(GateKind kind) {
  switch (kind) {
  case GateKind::andGate:
    return GateKind::and2;
  case GateKind::orGate:
    return GateKind::or2;
  case GateKind::nand:
    return GateKind::nand2;
  case GateKind::nor:
    return GateKind::nor2;
  case GateKind::xorGate:
    return GateKind::xor2;
  case GateKind::xnor:
    return GateKind::xnor2;
  default:
    return kind;
  }
}

// A looked-up gate has two inputs (NOT one) and an output.
bool fitsTheTable(int c, GateKind kind) {
  const int inputs = kind == GateKind::notGate ? 1 : 2;
  return phaseTwo->dataCountOf(c) == inputs && phaseTwo->outputCountOf(c) > 0;
}

// The first two inputs and the first output of a component (signal 0 where
// it has fewer): the pins of a looked-up gate, and what a large circuit's
// pass fetches ahead for any component.
GateInPass pinsRead(int c) {
  GateInPass gate = {};
  const int *data = phaseTwo->dataPinsOf(c);
  const int inputs = phaseTwo->dataCountOf(c);
  for (int k = 0; k < 2 && k < inputs; k++)
    gate.in[k] = data[k];
  if (phaseTwo->outputCountOf(c) > 0)
    gate.out = phaseTwo->outputPinsOf(c)[0];
  return gate;
}

} // namespace

PhaseFour::PhaseFour()
    : time(0), statistics(), tables(roomForArrays()),
      activations(tables, phaseTwo->numberOfComponents),
      fanouts(tables.take<SignalFanout>(phaseTwo->numberOfSignals)),
      wholeLists(phaseThree->activationList), wholeLengths(phaseThree->lengthOfActivationList),
      fanoutsFormed(phaseTwo->numberOfComponents <= ActivationSet::mostByteMarked),
      unsettledFlipFlops(0), listAhead(phaseTwo->numberOfComponents >= componentsListedAhead),
      fetchAhead(phaseTwo->numberOfSignals >= signalsFetchedAhead), scanning(false),
      scheduledLevels(phaseThree->scheduledSignals), scheduledTimes(phaseThree->scheduledTimes),
      whenScheduled(phaseThree->whenScheduled), wiring(phaseTwo->wiring),
      inPass(tables.take<GateInPass>(phaseTwo->numberOfComponents)),
      notedRequests(tables.take<QueuedChange>(phaseTwo->numberOfComponents)),
      presentLevels(phaseThree->currentSignals) {
  findKinds();
  formFanouts();
}

// A gate of hundreds of inputs, or one given control inputs, leaves its
// kind to the callbacks. A gate whose output another component drives too
// is not looked up: its request has to be judged after the other's.
void PhaseFour::findKinds() {
  GateKind ofPair[wiringOverflow];
  for (int k = 0; k < phaseTwo->numberOfCallbackPairs; k++)
    ofPair[k] = gateKindOf(phaseTwo->callbackPairs[k]);
  const std::vector<int> drivers = driversOfSignals();
  for (int c = 0; c < phaseTwo->numberOfComponents; c++) {
    const ComponentWiring &w = wiring[c];
    const bool fits =
        w.callbacks != wiringOverflow && w.dataCount != wiringOverflow && w.controlCount == 0;
    GateKind kind = fits ? ofPair[w.callbacks] : GateKind::none;
    const bool drivesAlone =
        phaseTwo->outputCountOf(c) > 0 && drivers[phaseTwo->outputPinsOf(c)[0]] == 1;
    if (w.dataCount == 2 && drivesAlone)
      kind = withTwoInputs(kind);
    if (kind <= GateKind::notGate && !(drivesAlone && fitsTheTable(c, kind)))
      kind = GateKind::none;
    GateInPass &gate = inPass[c];
    gate = pinsRead(c);
    gate.kind = kind;
    if (kind <= GateKind::notGate) {
      if (kind == GateKind::notGate)
        gate.in[1] = gate.in[0];
      gate.row = static_cast<unsigned char>(static_cast<int>(kind) * levelPairs);
    }
  }
}

// The flip-flops evaluated in place whose output has no other driver: with
// a second driver on the output a repeated set or reset would act again.
std::vector<bool> PhaseFour::flipFlopsThatMaySettle() const {
  std::vector<bool> maySettle(phaseTwo->numberOfComponents, false);
  const std::vector<int> drivers = driversOfSignals();
  for (int c = 0; c < phaseTwo->numberOfComponents; c++)
    if (inPass[c].kind == GateKind::dff)
      maySettle[c] = drivers[phaseTwo->outputPinsOf(c)[0]] == 1;
  return maySettle;
}

void PhaseFour::formFanouts() {
  const std::vector<bool> maySettle = flipFlopsThatMaySettle();
  if (std::find(maySettle.begin(), maySettle.end(), true) != maySettle.end()) {
    settling.resize(phaseTwo->numberOfComponents);
    for (int c = 0; c < phaseTwo->numberOfComponents; c++)
      settling[c] = maySettle[c] ? Settling::settled : Settling::never;
  }
  if (!fanoutsFormed)
    return;
  OrderedList ordered;
  long pooledTotal = 0;
  for (int s = 0; s < phaseTwo->numberOfSignals; s++) {
    orderList(s, maySettle, ordered);
    if (!keptInPlace(ordered))
      pooledTotal += settledCount(ordered);
  }
  fanoutPool.reset(new unsigned[pooledTotal > 0 ? pooledTotal : 1]);
  unsigned next = 0;
  for (int s = 0; s < phaseTwo->numberOfSignals; s++) {
    orderList(s, maySettle, ordered);
    SignalFanout &f = fanouts[s];
    if (keptInPlace(ordered)) {
      for (int k = 0; k < SignalFanout::mostInPlace; k++)
        f.entries[k] = k < ordered.always ? ActivationSet::byteMark(ordered.components[k])
                       : k > 0            ? ActivationSet::unmarking(f.entries[0])
                                          : 0;
      continue;
    }
    const int count = settledCount(ordered);
    KIRVAN_ASSERT(next < SignalFanout::inPool);
    f = {{next | SignalFanout::inPool, static_cast<unsigned>(count),
          static_cast<unsigned>(ordered.always)}};
    for (int k = 0; k < count; k++)
      fanoutPool[next++] = ActivationSet::byteMark(ordered.components[k]);
  }
}

PhaseFour::~PhaseFour() = default;

} // namespace kirvan
