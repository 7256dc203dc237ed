// Phase one: the netlist as it is collected while the circuit's builder runs.
#ifndef KIRVAN_PH1_H
#define KIRVAN_PH1_H

#include "CompList.h"
#include "Signal.h"
#include "SwList.h"

class PhaseOne {
public:
  SignalList signalList;       // every signal, in serial-number order
  SwitchList switchList;       // every keyboard-operated component bit
  ComponentList componentList; // every component, in registration order
  int fatalDiagnosticCount;    // build errors that forbid simulating
  PhaseOne();
  // Ends the process with status 1 when fatal diagnostics were counted;
  // otherwise the lists report the component and signal counts.
  ~PhaseOne();
};

extern PhaseOne* phaseOne;

#endif
