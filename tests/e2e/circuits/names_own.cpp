// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A circuit whose own globals carry names the library uses inside: they are
// the circuit's, and the library's run control is not disturbed by them.
#include <iostream>

#include "Sim.h"
#include "addStCmp.h"
#include "msiPh1.h"
#include "ssiPh1.h"

int done = 7;
int haltFlag = 1;
unsigned long stopTime = 3;
int optind = 99;
char *optarg = nullptr;
int counter = 0;
void adder(int c) {
  counter += c;
}
void mux(int c) {
  counter += 2 * c;
}
void dff(int c) {
  counter += 3 * c;
}
void clock(int c) {
  counter += 4 * c;
}
void decoder(int c) {
  counter += 5 * c;
}
void run() {
  counter += 6;
}

// The circuit's own component uses its own evaluator named like a library one.
void copyIn(int c) {
  mux(c);
  phaseFour->signalTransition(phaseTwo->outputs[c][0],
                              phaseThree->currentSignals[phaseTwo->dataInputs[c][0]], 7, 10);
}

void simnet() {
  adder(1);
  dff(1);
  clock(1);
  decoder(1);
  run();
  Signal a(1, "a");
  Signal b(1, "b");
  Switch(SD("1a"), a, 'a', One);
  addStandardComponent(copyIn, nullptr, "COPY", SD("1b"), a, Signal(0, "UnNamed"), b);
  Probe(SD("1c"), b);
  // Parsing the options and building changed none of them.
  std::cerr << "own: done " << done << " haltFlag " << haltFlag << " stopTime " << stopTime
            << " optind " << optind << " optarg " << (optarg ? "set" : "null") << " counter "
            << counter << "\n";
}
