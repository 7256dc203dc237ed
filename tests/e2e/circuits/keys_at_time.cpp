// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A clock whose first rise is at 10000, long after the keys of the script:
// nothing is queued between 10 and 9995.
#include "Schmtc.h"
#include "Signal.h"
#include "ssiPh1.h"

void simnet() {
  Signal clk(1, "clk");
  Clock(SD("1a"), clk, 100, 9981, 20000, Zero);
  Probe(SD("1b"), clk, "", 0, nullptr);
}
