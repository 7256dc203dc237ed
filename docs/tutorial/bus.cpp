// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The tutorial's bus: two tri-state buffers share one signal; each passes
// its data while its enable is ONE.
#include "kirvan.h"

void simnet() {
  Signal enable(2, "enable"), bus(1, "bus");
  Switch(SD("1a-2a"), enable, 'a');    // enable[1] on key a, enable[0] on key b
  Tsb(SD("1b"), One, enable[1], bus);  // drives ONE while enable[1] is ONE
  Tsb(SD("2b"), Zero, enable[0], bus); // drives ZERO while enable[0] is ONE
  Probe(SD("1c-2c"), bus);
}
