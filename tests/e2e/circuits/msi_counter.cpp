// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A two-bit counter cleared by a power-on pulse, then counting the falling
// edges of a clock: 0, 1, 2, 3 and back to 0.
#include "Schmtc.h"
#include "Signal.h"
#include "msiPh1.h"
#include "ssiPh1.h"

void simnet() {
  Signal clear(1, "clear");
  Signal clk(1, "clk");
  Signal q(2, "q");
  PowerOn(SD("1a"), clear, 30, Zero);
  Clock(SD("1b"), clk, 20, 40, 50, Zero);
  Counter(SD("2a"), (clear, clk), q);
  Probe(SD("3a"), q);
}
