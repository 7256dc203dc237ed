// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A probe inside a module, one level below the probe outside it.
#include "Schmtc.h"
#include "Signal.h"
#include "ssiPh1.h"

void Inverter(const SD &coord, const Signal &in, const Signal &out) {
  Module(coord, "Inverter", in, out);
  Not(SD(coord, "aa"), in, out);
  Probe(SD(coord, "ab"), out, "inside", 0, nullptr);
}

void simnet() {
  Signal in(1, "in");
  Signal out(1, "out");
  Switch(SD("1a"), in, 'i', Zero, "");
  Inverter(SD("1b"), in, out);
  Probe(SD("1c"), out, "outside", 0, nullptr);
}
