// Copyright the Kirvan developers. MIT licence: see LICENSE.
#include "gates.h"
#include "ssiPh1.h"

void HalfAdder(const Signal &a, const Signal &b, const Signal &s, const Signal &c) {
  Xor(SD("1b"), (a, b), s);
  And(SD("2b"), (a, b), c);
}
