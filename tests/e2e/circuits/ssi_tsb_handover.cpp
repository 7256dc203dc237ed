// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Two tri-state buffers on one bus, enabled by keys: a takes the floating bus
// with ONE, b is enabled with ZERO and refused, then a lets go while b is
// still enabled and b takes the bus; when b lets go too, the bus floats.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
  Signal enA(1, "enA");
  Signal enB(1, "enB");
  Signal bus(1, "bus");
  Switch(SD("1a"), enA, 'a', Zero, "");
  Switch(SD("2a"), enB, 'b', Zero, "");
  Tsb(SD("1b"), One, enA, bus);
  Tsb(SD("2b"), Zero, enB, bus);
  Probe(SD("1c"), bus, "bus", 0, nullptr);
}
