// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A component of the student's own that never returns once a is 1.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "ssiPh1.h"

namespace kirvan {}
using namespace kirvan;

void spin(int c) {
  if (phaseThree->currentSignals[phaseTwo->dataInputs[c][0]] == ONE)
    for (volatile unsigned long k = 0;; k++)
      ;
}

void simnet() {
  Signal a(1, "a"), b(1, "b"), s(1, "s"), c(1, "c");
  Switch(SD("1a"), a, 'a', Zero, "");
  Switch(SD("2a"), b, 'b', Zero, "");
  Xor(SD("1b"), (a, b), s);
  And(SD("2b"), (a, b), c);
  addStandardComponent(spin, nullptr, "spin", SD("3b"), a, Signal(0, "UnNamed"),
                       Signal(0, "UnNamed"));
  Probe(SD("1c"), s, "", 0, nullptr);
  Probe(SD("2c"), c, "", 0, nullptr);
}
