// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Two tri-state buffers on one bus, a driving ONE and b ZERO. Both enabled at
// 10: a takes the bus and b's ZERO is refused. With -u 0 1 both start
// disabled and keys enable them: a takes the floating bus, b is refused,
// then a lets go while b is still enabled and b takes the bus; when b lets
// go too, the bus floats.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
  Signal enA(1, "enA");
  Signal enB(1, "enB");
  Signal bus(1, "bus");
  const Signal &enabled = userRunTimeFlag[0] == 1 ? Zero : One;
  Switch(SD("1a"), enA, 'a', enabled, "");
  Switch(SD("2a"), enB, 'b', enabled, "");
  Tsb(SD("1b"), One, enA, bus);
  Tsb(SD("2b"), Zero, enB, bus);
  Probe(SD("1c"), bus, "", 0, nullptr);
}
