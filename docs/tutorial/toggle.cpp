// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The tutorial's clocked circuit: a flip-flop that toggles q on every rising
// edge of clk. The clock is a switch (key k), so that a vector file can step
// it; the reset switch (key r) starts at ONE, which holds q at ZERO.
#include "kirvan.h"

void simnet() {
  Signal reset(1, "reset"), clk(1, "clk"), q(1, "q"), nq(1, "nq");
  Switch(SD("1a"), reset, 'r', One, "reset");
  Switch(SD("2a"), clk, 'k', Zero, "clk");
  Not(SD("1c"), q, nq);
  Dff(SD("1b-2b"), (Zero, nq, clk, reset), q); // set, data, clock, reset
  Probe(SD("2c"), q);
}
