// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The tutorial's first circuit: y = a AND b, the inputs on keys a and b.
#include "kirvan.h"

void simnet() {
  Signal a(1, "a"), b(1, "b"), y(1, "y");
  Switch(SD("1a"), a, 'a');    // key a toggles a, which starts at ZERO
  Switch(SD("2a"), b, 'b');    // key b toggles b
  And(SD("1b-2b"), (a, b), y); // (a, b) is a two-bit vector, b its bit 0
  Probe(SD("1c-2c"), y);       // shows y, and traces it with -X
}
