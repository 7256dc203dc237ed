// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Forks until it may not, then every copy waits.
#include <unistd.h>

#include "Sim.h"

void simnet() {
  for (;;)
    if (fork() < 0)
      pause();
}
