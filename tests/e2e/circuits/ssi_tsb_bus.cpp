// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Two tri-state buffers on one bus, both enabled at 10: the first drives ONE
// and takes the bus, the second's ZERO is refused.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
  Signal enA(1, "enA");
  Signal enB(1, "enB");
  Signal bus(1, "bus");
  Switch(SD("1a"), enA, 'a', One, "");
  Switch(SD("2a"), enB, 'b', One, "");
  Tsb(SD("1b"), One, enA, bus);
  Tsb(SD("2b"), Zero, enB, bus);
  Probe(SD("1c"), bus, "", 0, nullptr);
}
