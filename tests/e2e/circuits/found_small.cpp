// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A circuit of its own components, registered through addStandardComponent:
// a source that drives one bit when the run starts, and a buffer that copies
// it onto two more, and a reporter that writes the time and the two copies
// whenever it is evaluated.
#include <iostream>

#include "Sim.h"
#include "addStCmp.h"

namespace {

void drive(int c) {
  phaseFour->signalTransition(phaseTwo->outputs[c][0], ONE, 7, 10);
}

void copy(int c) {
  const SignalValue in = phaseThree->currentSignals[phaseTwo->dataInputs[c][0]];
  for (int i = 0; i < phaseTwo->numberOfOutputs[c]; i++)
    phaseFour->signalTransition(phaseTwo->outputs[c][i], in, 7, 10);
}

void report(int c) {
  std::cerr << "time " << phaseFour->time << ":";
  for (int i = 0; i < phaseTwo->numberOfDataInputs[c]; i++) {
    std::cerr << " ";
    saySignalValue(phaseThree->currentSignals[phaseTwo->dataInputs[c][i]]);
  }
  std::cerr << "\n";
}

} // namespace

void simnet() {
  Signal a(1, "a");
  Signal b(2, "b");
  Signal none(0, "UnNamed");
  addStandardComponent(nullptr, SecondaryEvaluatePointer{nullptr}, nullptr, nullptr, drive, nullptr,
                       0, 1, "SRC", SD("1a"), none, none, a, 0, nullptr, 0, nullptr, 0, 0, 0);
  addStandardComponent(copy, nullptr, "BUF", (SD("1b"), "copy"), a, One, b);
  addStandardComponent(report, nullptr, "REP", SD("1c"), b, none, none);
}
