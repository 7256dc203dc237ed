// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Two 2-bit registers strobed by one clock: the enabled one loads the data
// present when the strobe rises and ignores a change while it is high; the
// disabled one never loads.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "msiPh1.h"
#include "ssiPh1.h"

void simnet() {
  Signal write(1, "write");
  Signal d0(1, "d0");
  Signal a(2, "a");
  Signal b(2, "b");
  Clock(SD("1a"), write, 20, 0, 50, Zero);
  PowerOn(SD("1b"), d0, 20, Zero);
  Register(SD("2a"), One, write, (One, d0), a);
  Register(SD("2b"), Zero, write, (One, d0), b);
  Probe(SD("3a"), a);
  Probe(SD("3b"), b);
}
