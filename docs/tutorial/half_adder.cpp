// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The tutorial's module: a half adder, used on the two bits of one switch.
#include "kirvan.h"

// s = a XOR b, c = a AND b, inside the cell the caller gives.
void HalfAdder(const SD &sd, const Signal &a, const Signal &b, const Signal &s, const Signal &c) {
  Module(sd, "HalfAdder", (a, b), (s, c));
  Xor(SD(sd, "aa"), (a, b), s);
  And(SD(sd, "ba"), (a, b), c);
}

void simnet() {
  Signal in(2, "in"), sum(1, "sum"), carry(1, "carry");
  Switch(SD("1a-2a"), in, 'a'); // in[1] on key a, in[0] on key b
  HalfAdder(SD("1b-2b"), in[1], in[0], sum, carry);
  Probe(SD("1c"), sum);
  Probe(SD("2c"), carry);
}
