// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Half of the exclusive or is missing: s = a and not b, wrong for a=0, b=1.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
  Signal a(1, "a"), b(1, "b"), s(1, "s"), c(1, "c"), nb(1, "nb");
  Switch(SD("1a"), a, 'a', Zero, "");
  Switch(SD("2a"), b, 'b', Zero, "");
  Not(SD("3b"), b, nb);
  And(SD("1b"), (a, nb), s);
  And(SD("2b"), (a, b), c);
  Probe(SD("1c"), s, "", 0, nullptr);
  Probe(SD("2c"), c, "", 0, nullptr);
}
