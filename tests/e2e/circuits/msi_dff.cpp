// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A D flip-flop clocked by a clock, its data rising once between edges.
#include "Schmtc.h"
#include "Signal.h"
#include "msiPh1.h"
#include "ssiPh1.h"

void simnet() {
  Signal clk(1, "clk");
  Signal d(1, "d");
  Signal q(1, "q");
  Clock(SD("1a"), clk, 20, 0, 50, Zero);
  PowerOn(SD("1b"), d, 60, Zero);
  Dff(SD("2a"), (Zero, d, clk, Zero), q);
  Probe(SD("3a"), q);
}
