// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Modules nested as deep as KIRVAN_TEST_DEPTH says (3 by default), an
// inverter at the bottom: the build's cost must grow with the size of the
// positions, not faster.
#include <cstdlib>

#include "kirvan.h"

namespace {

void nest(const SD &sd, int depth, const Signal &a, const Signal &y) {
  Module(sd, "M", a, y);
  if (depth == 1)
    Not(SD(sd, "1a"), a, y);
  else
    nest(SD(sd, "1a"), depth - 1, a, y);
}

} // namespace

void simnet() {
  const char *depth = getenv("KIRVAN_TEST_DEPTH");
  Signal a(1, "a"), y(1, "y");
  Switch(SD("1a"), a, 'a');
  nest(SD("1b"), depth ? atoi(depth) : 3, a, y);
  Probe(SD("1c"), y);
}
