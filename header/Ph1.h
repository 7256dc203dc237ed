// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase one: the netlist as it is collected while the circuit's builder runs.
#ifndef KIRVAN_PH1_H
#define KIRVAN_PH1_H

#include <initializer_list>

#include "CompList.h"
#include "Signal.h"
#include "SwList.h"

namespace kirvan {

// The netlist lives here from the first declared signal until the driver has
// copied it into tables; its lists only grow, in registration order.
class PhaseOne {
public:
  SignalList signalList;       // every signal, in serial-number order
  SwitchList switchList;       // every keyboard-operated component bit
  ComponentList componentList; // every component, in registration order
  int fatalDiagnosticCount;    // build errors that forbid simulating
  PhaseOne();
  // Stops the program (KirvanError, status 1) when fatal diagnostics were
  // counted, before the lists report their counts as they are destroyed.
  void stopOnFatalDiagnostics() const;
};

extern PhaseOne *phaseOne;

// Texts kept by handles, designations and the netlist are arrays of their own,
// released with delete[].
char *duplicateText(const char *text);                      // null for a null text
char *joinTexts(std::initializer_list<const char *> parts); // a null part counts as empty

} // namespace kirvan

// The names circuits use.
using kirvan::phaseOne;

#endif
