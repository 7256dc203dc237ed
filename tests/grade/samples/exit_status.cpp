// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Leaves before the circuit is built.
#include <cstdlib>

#include "Sim.h"

void simnet() {
  exit(3);
}
