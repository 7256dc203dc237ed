// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A correct half adder, in two units.
#include "Sim.h"
#include "gates.h"
#include "ssiPh1.h"

void simnet() {
  Signal a(1, "a"), b(1, "b"), s(1, "s"), c(1, "c");
  Switch(SD("1a"), a, 'a', Zero, "");
  Switch(SD("2a"), b, 'b', Zero, "");
  HalfAdder(a, b, s, c);
  Probe(SD("1c"), s, "", 0, nullptr);
  Probe(SD("2c"), c, "", 0, nullptr);
}
