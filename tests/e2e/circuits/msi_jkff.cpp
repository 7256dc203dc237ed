// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A JK flip-flop with J and K ONE, reset by a power-on pulse and then
// toggling at every falling edge of its clock.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "msiPh1.h"
#include "ssiPh1.h"

void simnet() {
  Signal clk(1, "clk");
  Signal reset(1, "reset");
  Signal q(1, "q");
  Signal notQ(1, "notQ");
  Clock(SD("1a"), clk, 20, 0, 50, Zero);
  PowerOn(SD("1b"), reset, 30, One);
  Jkff(SD("2a"), (Zero, One, clk, One, reset), (q, notQ));
  Probe(SD("3a"), q);
  Probe(SD("3b"), notQ);
}
