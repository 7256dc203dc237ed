// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The one-bit ALU with key presses emulated: a switch starts at One instead of
// Zero when its entry of the user flags is 1 (-u <k> 1, k = 0 for c, 1 for a,
// 2 for b, 3 for y, 4 for x), which leaves it where one press would.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "msiPh1.h"
#include "ssiPh1.h"

// The demonstration's own sub-circuits; its netlist builder is replaced below.
#define simnet demonstrationNetlist
#include "../../../circuits/1-bit-ALU.cpp"
#undef simnet

const Signal &pressedOnce(int k) {
  return userRunTimeFlag[k] == 1 ? One : Zero;
}

void simnet() {
  Signal c(1, "c");
  Signal a(1, "a");
  Signal b(1, "b");
  Signal y(1, "y");
  Signal x(1, "x");
  Signal z(1, "z");
  Signal c_out(1, "c_out");

  Switch(SD("1a"), c, 'c', pressedOnce(0), "");
  Switch(SD("3a"), a, 'a', pressedOnce(1), "");
  Switch(SD("4a"), b, 'b', pressedOnce(2), "");
  Switch(SD("6a"), y, '1', pressedOnce(3), "");
  Switch(SD("7a"), x, '0', pressedOnce(4), "");

  One_Bit_ALU(SD("2b-5b"), a, b, c, (y, x), z, c_out);

  Probe(SD("3c"), z, "", 0, nullptr);
  Probe(SD("1c"), c_out, "", 0, nullptr);
}
