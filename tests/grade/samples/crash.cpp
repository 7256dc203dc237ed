// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Writes through a null pointer.
#include "Sim.h"

void simnet() {
  *static_cast<volatile int *>(nullptr) = 1;
}
