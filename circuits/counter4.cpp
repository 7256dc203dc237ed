// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A four-bit ripple counter from D flip-flops, clocked by a switch: each
// press of k that takes clk from 0 to 1 adds one to q. The reset switch r
// starts at 1, which holds the count at 0; press r once to let it count.
//
// Stage i captures its own complement on the rising edge of its clock; stage
// 0 is clocked by clk and every later stage by the complement of the stage
// before it, so it toggles when that stage falls from 1 to 0.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "msiPh1.h"
#include "ssiPh1.h"

void Counter4(const SD &coord, const Signal &reset, const Signal &clk, const Signal &q) {
  Module(coord, "Counter4", (reset, clk), q);

  Signal nq(4, "nq");
  Not(SD(coord, "ab-db"), q, nq);

  // Dff inputs, bit 0 first: reset, clock, data, set.
  Dff(SD(coord, "da"), (((Zero, nq[0]), clk), reset), q[0]);
  Dff(SD(coord, "ca"), (((Zero, nq[1]), nq[0]), reset), q[1]);
  Dff(SD(coord, "ba"), (((Zero, nq[2]), nq[1]), reset), q[2]);
  Dff(SD(coord, "aa"), (((Zero, nq[3]), nq[2]), reset), q[3]);
}

void simnet() {
  Signal reset(1, "reset");
  Signal clk(1, "clk");
  Signal q(4, "q");

  Switch(SD("1a"), reset, 'r', One, "reset");
  Switch(SD("3a"), clk, 'k', Zero, "clk");

  Counter4(SD("1b-4b"), reset, clk, q);

  Probe(SD("1c-4c"), q, "", 0, nullptr);
}
