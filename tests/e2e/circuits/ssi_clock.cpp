// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A clock of duration 20, offset 0 and period 50, traced by a probe.
#include "Schmtc.h"
#include "Signal.h"
#include "ssiPh1.h"

void simnet() {
  Signal clk(1, "clk");
  Clock(SD("1a"), clk, 20, 0, 50, Zero);
  Probe(SD("1b"), clk, "", 0, nullptr);
}
