// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Takes memory a megabyte at a time, touching every byte.
#include <vector>

#include "Sim.h"

void simnet() {
  std::vector<std::vector<char>> hog;
  for (;;)
    hog.emplace_back(1 << 20, 'x');
}
