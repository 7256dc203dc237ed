// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase three: run-time signal levels, scheduling state and activation lists.
#ifndef KIRVAN_PH3_H
#define KIRVAN_PH3_H

#include <memory>

#include "Signal.h"
#include "TableArena.h"

namespace kirvan {

class PhaseThree {
public:
  SignalValue *currentSignals;   // present level of each signal
  int *signalChangeMarks;        // reserved
  int *lengthOfActivationList;   // per signal
  int **activationList;          // per signal: component indices in increasing order;
                                 // the lists of consecutive signals follow each other
  SignalValue *scheduledSignals; // level most recently scheduled for each signal
  unsigned long *scheduledTimes; // time at which that level takes effect
  unsigned long *whenScheduled;  // time at which it was scheduled

  PhaseThree();
  ~PhaseThree();
  void checkConnectivity();
  void formActivationLists();

private:
  TableArena tables;                     // the per-signal and per-component arrays
  std::unique_ptr<TableArena> poolTable; // all activation lists, one after another
};

extern PhaseThree *phaseThree;

} // namespace kirvan

// The names circuits use.
using kirvan::phaseThree;

#endif
