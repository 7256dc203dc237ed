// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A stop fed by a switch starting at One: its input goes XXX at 7 and ONE at
// 10, which ends the run; the clock's first edge after 10 is never traced.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
  Signal halt(1, "halt");
  Signal clk(1, "clk");
  Switch(SD("1a"), halt, 's', One, "");
  Stop(SD("1b"), halt);
  Clock(SD("2a"), clk, 20, 0, 50, Zero);
  Probe(SD("1c"), halt, "", 0, nullptr);
  Probe(SD("2c"), clk, "", 0, nullptr);
}
