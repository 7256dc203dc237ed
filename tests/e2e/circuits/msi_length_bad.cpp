// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Medium-scale blocks with wrong lengths: each error is written and counted,
// the build goes on, and the program stops when the build is over.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "msiPh1.h"
#include "ssiPh1.h"

void simnet() {
  Signal a(3, "a");
  Signal b(2, "b");
  Signal one(1, "one");
  Adder(SD("1a", "sum"), a, b);
  Mux(SD("1b"), one, a, b);
  Counter(SD("1c"), one, b);
  Dff(SD("2a"), a, one);
  Register(SD("2b", "acc"), one, b, a, a);
  BitAddressibleRegister(SD("2c"), one, one, one, one, b, one, b, one, a);
  Stderr(SD("3a"), a);
  IntOut(SD("3b"), one, a);
  HexOut(SD("3c"), (one, one, one), a);
}
