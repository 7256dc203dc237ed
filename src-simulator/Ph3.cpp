// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase three: per-signal run-time arrays, the connectivity check and the
// activation lists.
//
// Both checks run in time linear in the number of pins. The activation lists
// are filled component by component in increasing index order, so every list
// comes out sorted without a search; all lists share one pool.
#include "Ph3.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "Ph2.h"
#include "SchCell.h"

namespace kirvan {

namespace {

int signalCount() {
  return phaseTwo->numberOfSignals > 0 ? phaseTwo->numberOfSignals : 0;
}

size_t roomForArrays() {
  const int signals = signalCount();
  return 2 * TableArena::roomFor<SignalValue>(signals) + TableArena::roomFor<int>(signals) +
         TableArena::roomFor<int *>(signals) + 2 * TableArena::roomFor<unsigned long>(signals);
}

} // namespace

PhaseThree::PhaseThree() : tables(roomForArrays()) {
  const int signals = signalCount();
  currentSignals = tables.take<SignalValue>(signals);
  signalChangeMarks =
      static_cast<int *>(calloc(signals > 0 ? signals : 1, sizeof(int))); // reserved: never touched
  lengthOfActivationList = tables.take<int>(signals);
  activationList = tables.take<int *>(signals);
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

std::string componentText(int c) {
  return text({"cmp = ", c, " ", phaseTwo->decal[c], " at ", phaseTwo->rcpos[c]});
}

// The location line of an undriven input: the component that reads it.
void locateUndriven(int c, const char *pinKind, int p, int s) {
  const PhaseTwo &t = *phaseTwo;
  warning("",
          {componentPlace(c), "undriven input", t.rcpos[c],
           text({t.decal[c], " ", pinKind, " input ", p, " reads ", t.signalNames[s],
                 " (declared at ", placeText(signalPlace(s)), "), which no component drives"})});
}

// A module's outputs are driven by the components inside it; tri-state
// buffers (overloadable, with an evaluator) may share a bus.
enum class DriverKind { module, triState, plain };

DriverKind driverKind(int c) {
  if (!phaseTwo->outputOverloadable[c])
    return DriverKind::plain;
  return phaseTwo->logicEvaluate[c] ? DriverKind::triState : DriverKind::module;
}

// Per signal, in one byte: the plain driving outputs seen (up to two), and
// whether a tri-state buffer drives it as well.
const unsigned char plainDrivers = 3, triStateDriver = 4;

bool conflicts(unsigned char seen) {
  const int plain = seen & plainDrivers;
  return plain > 1 || (plain == 1 && (seen & triStateDriver));
}

// A signal with two driving outputs, or one beside tri-state buffers, gets
// one warning, located at the second driver.
void warnOfMultipleDrivers() {
  const PhaseTwo &t = *phaseTwo;
  const int signals = t.numberOfSignals > 0 ? t.numberOfSignals : 0;
  std::vector<unsigned char> seen(signals, 0);
  bool anyConflict = false;
  for (int c = 0; c < t.numberOfComponents; c++) {
    const DriverKind kind = driverKind(c);
    for (int p = 0; p < t.numberOfOutputs[c] && kind != DriverKind::module; p++) {
      unsigned char &s = seen[t.outputs[c][p]];
      if (kind == DriverKind::triState)
        s |= triStateDriver;
      else if ((s & plainDrivers) < 2)
        s++;
      anyConflict = anyConflict || conflicts(s);
    }
  }
  if (!anyConflict)
    return;
  // The drivers of the signals in conflict, by signal, each in index order.
  std::vector<std::pair<int, int>> drivers; // signal, component
  for (int c = 0; c < t.numberOfComponents; c++)
    if (driverKind(c) != DriverKind::module)
      for (int p = 0; p < t.numberOfOutputs[c]; p++)
        if (conflicts(seen[t.outputs[c][p]]))
          drivers.push_back({t.outputs[c][p], c});
  std::stable_sort(drivers.begin(), drivers.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  for (size_t i = 0; i < drivers.size();) {
    const int s = drivers[i].first;
    size_t end = i;
    while (end < drivers.size() && drivers[end].first == s)
      end++;
    std::string message = text({"Warning -- signal[", s, "] ", t.signalNames[s], " has ",
                                static_cast<unsigned long>(end - i), " driving outputs:"});
    for (size_t k = i; k < end; k++)
      message += text({k > i ? ", " : " ", componentText(drivers[k].second)});
    const int first = drivers[i].second, second = drivers[i + 1].second;
    warning(message,
            {componentPlace(second), "multiple drivers", t.rcpos[second],
             text({t.decal[second], " drives ", t.signalNames[s], ", which ", t.decal[first],
                   " at ", t.rcpos[first], " (", placeText(componentPlace(first)),
                   ") drives already; a signal takes one driving output, or "
                   "tri-state buffers (Tsb) only"})});
    i = end;
  }
}

// A key operates the first switch or pulser bound to it; later ones never
// respond.
void warnOfSharedKeys() {
  const PhaseTwo &t = *phaseTwo;
  const int noOwner = -1;
  int owner[256];
  std::fill(owner, owner + 256, noOwner);
  for (int j = 0; j < t.numberOfSwitches; j++) {
    const int key = static_cast<unsigned char>(t.activationsFromWindow[j][0]);
    const int c = t.activationsFromWindow[j][1];
    if (owner[key] == noOwner) {
      owner[key] = c;
      continue;
    }
    const int first = owner[key];
    if (first == c)
      continue;
    const std::string keyText = text({"'", static_cast<char>(key), "'"});
    warning(
        text({"Warning -- key ", keyText, " is bound to ", componentText(first), " and to ",
              componentText(c), "; it reaches cmp = ", first, " only"}),
        {componentPlace(c), "shared key", t.rcpos[c],
         text({t.decal[c], ": key ", keyText, " already operates ", t.decal[first], " at ",
               t.rcpos[first], " (", placeText(componentPlace(first)),
               "), so this one never responds; give each switch and pulser a key of its own"})});
  }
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
      locateUndriven(c, "DATA", p, s);
      warnings++;
    }
    for (int p = 0; p < t.numberOfControlInputs[c]; p++) {
      const int s = t.controlInputs[c][p];
      if (!undriven(s, driven))
        continue;
      std::cerr << "Warning -- signal[" << s << "] has no driver, cmp = " << c << " " << t.decal[c]
                << " at " << t.rcpos[c] << " has unconnected CONTROL input, position = " << p
                << "\n";
      locateUndriven(c, "CONTROL", p, s);
      warnings++;
    }
  }
  if (warnings != 0)
    std::cerr << "There are " << warnings << " inputUnconnectedWarnings\n";
  warnOfMultipleDrivers();
  warnOfSharedKeys();
  warnOfMixedLabels(t.numberOfComponents, t.rcpos, t.decal);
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
