// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The simulation driver, for circuit programs.
#ifndef KIRVAN_SIM_H
#define KIRVAN_SIM_H

#include "Signal.h"

namespace kirvan {

extern const Signal One; // constant ONE, serial number 1

// Set by option -u; entries not given are -1.
extern int userRunTimeFlag[16];
extern int numberOfUserRunTimeFlags;

// Runs the phases: options, build, tables, checks, run, teardown.
void Sim(int argc, char **argv, void (*build)());

} // namespace kirvan

// The circuit program defines the netlist builder.
void simnet();

// The names circuits use.
using kirvan::numberOfUserRunTimeFlags;
using kirvan::One;
using kirvan::Sim;
using kirvan::userRunTimeFlag;

#endif
