// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A clock whose negative parameters become zero delays: time stands still
// while its output keeps changing.
#include "Schmtc.h"
#include "Signal.h"
#include "ssiPh1.h"

void simnet() {
  Signal c(1, "c");
  Clock(SD("1b"), c, -9, -9, -18, Zero);
}
