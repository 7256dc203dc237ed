// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase three: per-signal run-time arrays, the connectivity check and the
// activation lists.
//
// Both checks run in time linear in the number of pins. The activation lists
// are filled component by component in increasing index order, so every list
// comes out sorted without a search; all lists share one pool.
#include "Ph3.h"

#include <cstdlib>
#include <iostream>
#include <vector>

#include "Ph2.h"

namespace kirvan {

namespace {

int signalCount() {
  return phaseTwo->numberOfSignals > 0 ? phaseTwo->numberOfSignals : 0;
}

int componentCount() {
  return phaseTwo->numberOfComponents > 0 ? phaseTwo->numberOfComponents : 0;
}

size_t roomForArrays() {
  const int signals = signalCount();
  return 2 * TableArena::roomFor<SignalValue>(signals) + TableArena::roomFor<int>(signals) +
         TableArena::roomFor<int *>(signals) + TableArena::roomFor<int>(componentCount()) +
         2 * TableArena::roomFor<unsigned long>(signals);
}

} // namespace

PhaseThree::PhaseThree() : tables(roomForArrays()) {
  const int signals = signalCount();
  currentSignals = tables.take<SignalValue>(signals);
  signalChangeMarks =
      static_cast<int *>(calloc(signals > 0 ? signals : 1, sizeof(int))); // reserved: never touched
  lengthOfActivationList = tables.take<int>(signals);
  activationList = tables.take<int *>(signals);
  componentsActivated = tables.take<int>(componentCount());
  scheduledSignals = tables.take<SignalValue>(signals);
  scheduledTimes = tables.take<unsigned long>(signals);
  whenScheduled = tables.take<unsigned long>(signals);
  // The first picture is drawn before the run gives the levels their start
  // values; it shows every pane UNINITIALIZED.
  for (int s = 0; s < signals; s++)
    currentSignals[s] = scheduledSignals[s] = UNINITIALIZED;
}

PhaseThree::~PhaseThree() {
  free(signalChangeMarks);
}

namespace {

// A signal other than Zero and One (serials 0 and 1) that nothing drives.
bool undriven(int s, const std::vector<char> &driven) {
  return s > 1 && !driven[s];
}

} // namespace

void PhaseThree::checkConnectivity() {
  const PhaseTwo &t = *phaseTwo;
  std::vector<char> driven(t.numberOfSignals > 0 ? t.numberOfSignals : 0);
  for (int s = 0; s < t.numberOfSignals; s++)
    driven[s] = t.constSignals[s] != 0;
  for (int c = 0; c < t.numberOfComponents; c++)
    for (int p = 0; p < t.numberOfOutputs[c]; p++)
      driven[t.outputs[c][p]] = 1;

  long warnings = 0;
  for (int c = 0; c < t.numberOfComponents; c++) {
    for (int p = 0; p < t.numberOfDataInputs[c]; p++) {
      const int s = t.dataInputs[c][p];
      if (!undriven(s, driven))
        continue;
      std::cerr << "Warning -- signal[" << s << "] " << t.signalNames[s]
                << " has no driver, cmp = " << c << " " << t.decal[c] << " at " << t.rcpos[c]
                << " has unconnected DATA input, position = " << p << "\n";
      warnings++;
    }
    for (int p = 0; p < t.numberOfControlInputs[c]; p++) {
      const int s = t.controlInputs[c][p];
      if (!undriven(s, driven))
        continue;
      std::cerr << "Warning -- signal[" << s << "] has no driver, cmp = " << c << " " << t.decal[c]
                << " at " << t.rcpos[c] << " has unconnected CONTROL input, position = " << p
                << "\n";
      warnings++;
    }
  }
  if (warnings != 0)
    std::cerr << "There are " << warnings << " inputUnconnectedWarnings\n";
}

namespace {

// Calls visit(s) once for every signal on whose activation list component c
// stands: its data inputs, its control inputs and, when it is self-activating,
// its outputs. `seen` remembers the last component that visited each signal.
template <typename Visit> void forEachActivatingSignal(int c, std::vector<int> &seen, Visit visit) {
  const PhaseTwo &t = *phaseTwo;
  auto take = [&](int count, const int *pins) {
    for (int p = 0; p < count; p++)
      if (seen[pins[p]] != c) {
        seen[pins[p]] = c;
        visit(pins[p]);
      }
  };
  take(t.numberOfDataInputs[c], t.dataInputs[c]);
  take(t.numberOfControlInputs[c], t.controlInputs[c]);
  if (t.selfActivating[c])
    take(t.numberOfOutputs[c], t.outputs[c]);
}

} // namespace

void PhaseThree::formActivationLists() {
  const PhaseTwo &t = *phaseTwo;
  const int signals = t.numberOfSignals > 0 ? t.numberOfSignals : 0;
  std::vector<int> seen(signals, -1);
  long total = 0;
  for (int c = 0; c < t.numberOfComponents; c++)
    forEachActivatingSignal(c, seen, [&](int s) {
      lengthOfActivationList[s]++;
      total++;
    });

  poolTable = std::make_unique<TableArena>(TableArena::roomFor<int>(total));
  std::vector<int> filled(signals, 0);
  int *next = poolTable->take<int>(total);
  for (int s = 0; s < signals; s++) {
    activationList[s] = next;
    next += lengthOfActivationList[s];
  }
  seen.assign(signals, -1);
  for (int c = 0; c < t.numberOfComponents; c++)
    forEachActivatingSignal(c, seen, [&](int s) { activationList[s][filled[s]++] = c; });
}

} // namespace kirvan
