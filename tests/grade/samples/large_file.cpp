// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Fills a file in its folder without end.
#include <cstdio>
#include <vector>

#include "Sim.h"

void simnet() {
  FILE *file = fopen("large", "w");
  const std::vector<char> block(1 << 16, 'x');
  while (file)
    fwrite(block.data(), 1, block.size(), file);
}
