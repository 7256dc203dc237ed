// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A misspelt component.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
  Signal a(1, "a"), b(1, "b"), s(1, "s"), c(1, "c");
  Switch(SD("1a"), a, 'a', Zero, "");
  Switch(SD("2a"), b, 'b', Zero, "");
  Xorr(SD("1b"), (a, b), s);
  And(SD("2b"), (a, b), c);
  Probe(SD("1c"), s, "", 0, nullptr);
  Probe(SD("2c"), c, "", 0, nullptr);
}
