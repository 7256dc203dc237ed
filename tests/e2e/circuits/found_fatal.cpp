// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Three build errors counted as a component function counts them: each is
// reported, the build goes on, and the process stops when phase one ends.
#include <iostream>

#include "Sim.h"
#include "addStCmp.h"

namespace {

void copy(int) {}

// A part with one output per input; other widths are counted as fatal.
void Part(const SD &sd, const Signal &in, const Signal &out) {
  if (in.length != out.length) {
    std::cerr << "Part at " << sd.graphicPosition << ": " << in.length << " inputs for "
              << out.length << " outputs.\n";
    phaseOne->fatalDiagnosticCount++;
  }
  addStandardComponent(copy, nullptr, "PART", sd, in, Signal(0, "UnNamed"), out);
}

} // namespace

void simnet() {
  Signal a(2, "a");
  Signal b(3, "b");
  Part(SD("1a"), One, a[0]);
  Part(SD("1b"), a, b);
  Part(SD("1c"), b, a);
  Part(SD(SD("2a"), "1b"), (a, b), b);
}
