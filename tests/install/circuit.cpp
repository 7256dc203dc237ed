// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A user's circuit built against the installed library: an inverter driven by
// a switch, traced by a probe. Built once with the headers one by one and
// once, with KIRVAN_UMBRELLA defined, through the umbrella header.
#ifdef KIRVAN_UMBRELLA
#include "kirvan.h"
#else
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "msiPh1.h"
#include "ssiPh1.h"
#endif

void simnet() {
  Signal a(1, "a"), y(1, "y");
  Switch(SD("1a"), a, 'a', Zero, "");
  Not(SD("1b"), a, y);
  Probe(SD("1c"), y, "", 0, nullptr);
}
