// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A byte probe on seven bits: it builds, and stops at its first display call.
#include "Schmtc.h"
#include "Signal.h"
#include "ssiPh1.h"

void simnet() {
  Signal d(7, "d");
  Switch(SD("1a"), d, 'a', Zero, "");
  ProbeByte(SD("1b"), d, "");
}
