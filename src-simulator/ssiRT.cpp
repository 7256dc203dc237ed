// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Run-time callbacks of the small-scale components: gate evaluators, probe
// panes and console lines, stimulus, clock and stop.
//
// Evaluators read present levels from phaseThree->currentSignals through the
// pins in phaseTwo and never write a signal: every output change goes through
// the scheduler with this unit's delays. The gates compute through
// GateLogic.h, as the run loop does when it evaluates them in place. The
// constructors guarantee every pin an evaluator reads.
#include "ssiRT.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

#include "GateLogic.h"
#include "Pane.h"
#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Ph5.h"
#include "RTSigSup.h"
#include "Window.h"
#include "cmdLine.h"

namespace kirvan {

namespace {

SignalValue level(int serial) {
  return phaseThree->currentSignals[serial];
}

using logic::invert;

SignalValue identity(SignalValue v) {
  return v;
}

SignalValue lower(SignalValue a, SignalValue b) {
  return std::min(a, b);
}
SignalValue higher(SignalValue a, SignalValue b) {
  return std::max(a, b);
}

// Folds the levels of n pins, each first passed through `take`.
SignalValue fold(SignalValue start, SignalValue (*combine)(SignalValue, SignalValue),
                 SignalValue (*take)(SignalValue), int n, const int *pins) {
  SignalValue result = start;
  for (int i = 0; i < n; i++)
    result = combine(result, take(level(pins[i])));
  return result;
}

SignalValue andOfData(int cind) {
  return logic::lowestOf(phaseThree->currentSignals, phaseTwo->dataPinsOf(cind),
                         phaseTwo->dataCountOf(cind));
}
SignalValue orOfData(int cind) {
  return logic::highestOf(phaseThree->currentSignals, phaseTwo->dataPinsOf(cind),
                          phaseTwo->dataCountOf(cind));
}

// The complementing gates: data inputs complemented, control inputs true.
SignalValue complementingFold(int cind, SignalValue start,
                              SignalValue (*combine)(SignalValue, SignalValue)) {
  const SignalValue data =
      fold(start, combine, complement, phaseTwo->dataCountOf(cind), phaseTwo->dataPinsOf(cind));
  return fold(data, combine, identity, phaseTwo->numberOfControlInputs[cind],
              phaseTwo->controlPinsOf(cind));
}

SignalValue iandOf(int cind) {
  return complementingFold(cind, ONE, lower);
}
SignalValue ciorOf(int cind) {
  return complementingFold(cind, ZERO, higher);
}

SignalValue parityOfData(int cind) {
  return logic::parityOf(phaseThree->currentSignals, phaseTwo->dataPinsOf(cind),
                         phaseTwo->dataCountOf(cind));
}

void drive(int cind, SignalValue v) {
  phaseFour->signalTransition(phaseTwo->outputPinsOf(cind)[0], v, ssi::quickTime, ssi::lazyTime);
}

SignalValue initLevel(int c, int parameter) {
  return level(phaseTwo->integerParameters[c][parameter]);
}

} // namespace

void andGate(int cind) {
  drive(cind, andOfData(cind));
}
void orGate(int cind) {
  drive(cind, orOfData(cind));
}
void nand(int cind) {
  drive(cind, invert(andOfData(cind)));
}
void nor(int cind) {
  drive(cind, invert(orOfData(cind)));
}
void notGate(int cind) {
  drive(cind, invert(level(phaseTwo->dataPinsOf(cind)[0])));
}
void iand(int cind) {
  drive(cind, iandOf(cind));
}
void inand(int cind) {
  drive(cind, complement(iandOf(cind)));
}
void cior(int cind) {
  drive(cind, ciorOf(cind));
}
void cinor(int cind) {
  drive(cind, complement(ciorOf(cind)));
}
void xorGate(int cind) {
  drive(cind, parityOfData(cind));
}
void xnor(int cind) {
  drive(cind, invert(parityOfData(cind)));
}

void multiLevelCompare(int cind) {
  const int *in = phaseTwo->dataInputs[cind];
  drive(cind, level(in[0]) == level(in[1]) ? ONE : ZERO);
}

// A buffer passes only a definite level, and only while enabled by ONE.
void tsb(int cind) {
  const SignalValue data = level(phaseTwo->dataInputs[cind][0]);
  const bool passes =
      level(phaseTwo->controlInputs[cind][0]) == ONE && (data == ZERO || data == ONE);
  phaseFour->tsbSignalTransition(cind, phaseTwo->outputs[cind][0], passes ? data : HIZ,
                                 ssi::quickTime, ssi::lazyTime);
}

void probe(int cind) {
  const SignalValue v = level(phaseTwo->dataInputs[cind][0]);
  if (useXDisplay) {
    const ScreenTile &t = phaseTwo->tile[cind];
    drawPane(t.x, t.y, t.w, t.h, v, true, componentPaneShrink);
    return;
  }
  std::cerr << "Time = " << phaseFour->time << "  Probe for " << phaseTwo->decal[cind] << " at "
            << phaseTwo->rcpos[cind] << "  Value = ";
  saySignalValue(v);
  std::cerr << "\n";
}

namespace {

const int bitsOfByteProbe = 8;

// The eight levels of a byte probe, last data input first.
void readByte(int cind, SignalValue *levels) {
  if (phaseTwo->numberOfDataInputs[cind] != bitsOfByteProbe) {
    std::cerr << "ERROR -- Probe8 at " << phaseTwo->rcpos[cind]
              << " length error: cannot has more than 8 inputs"
              << " ,you have " << phaseTwo->numberOfDataInputs[cind] << " inputs \n";
    exit(1);
  }
  for (int i = 0; i < bitsOfByteProbe; i++)
    levels[bitsOfByteProbe - 1 - i] = level(phaseTwo->dataInputs[cind][i]);
}

} // namespace

void probebyte(int cind) {
  SignalValue levels[bitsOfByteProbe] = {};
  readByte(cind, levels);
  const ScreenTile &t = phaseTwo->tile[cind];
  drawPane_byte(t.x, t.y, t.w, t.h, levels, true, componentPaneShrink);
}

void probebyteh(int cind) {
  SignalValue levels[bitsOfByteProbe] = {};
  readByte(cind, levels);
  const ScreenTile &t = phaseTwo->tile[cind];
  drawPane_byte_h(t.x, t.y, t.w, t.h, levels, true, componentPaneShrink);
}

// State 0 drives the init level next, state 1 its complement.
void toggleSwitch(int c) {
  const SignalValue init = initLevel(c, 0);
  const SignalValue next = phaseTwo->state[c] == 0 ? init : complement(init);
  phaseTwo->state[c] = 1 - phaseTwo->state[c];
  drive(c, next);
}

// The first trigger drives the init level; every later one sends a pulse of
// the complement that returns to init after `duration`.
void togglePulser(int c) {
  const SignalValue init = initLevel(c, 1);
  if (phaseTwo->state[c] == 0) {
    drive(c, init);
    phaseTwo->state[c] = 1;
    return;
  }
  drive(c, complement(init));
  phaseFour->altSignalTransition(phaseTwo->outputs[c][0], init, phaseTwo->integerParameters[c][0]);
}

// Once per run: the init level now, its complement `time` later for good.
void powerOn(int c) {
  if (phaseTwo->state[c] != 0)
    return;
  const SignalValue init = initLevel(c, 1);
  drive(c, init);
  phaseFour->altSignalTransition(phaseTwo->outputs[c][0], complement(init),
                                 phaseTwo->integerParameters[c][0]);
  phaseTwo->state[c] = 1;
}

void switchPane(int c) {
  const ScreenTile &t = phaseTwo->tile[c];
  drawPane(t.x, t.y, t.w, t.h, level(phaseTwo->outputs[c][0]), false, componentPaneShrink);
}

namespace {

// Clock parameters.
const int durationParameter = 0;
const int offsetParameter = 1;
const int periodParameter = 2;
const int initParameter = 3;

// Once the output has settled at `awaited`, its complement follows after
// `delay` and the clock moves to `nextState`; until then nothing happens.
void clockEdge(int o, SignalValue awaited, long long delay, int nextState, int &state) {
  if (level(o) != awaited)
    return;
  phaseFour->altSignalTransition(o, complement(awaited), delay);
  state = nextState;
}

} // namespace

// States: 0 not started, 1 driving the off level, 2 on edge scheduled, 3 off
// edge scheduled. The off level is init's present level, read at every call.
void clock(int c) {
  const int *p = phaseTwo->integerParameters[c];
  const int o = phaseTwo->outputs[c][0];
  const SignalValue off = level(p[initParameter]);
  int &state = phaseTwo->state[c];
  if (state == 0) {
    drive(c, off);
    state = 1;
  }
  switch (state) {
  case 1:
    clockEdge(o, off, p[offsetParameter], 2, state);
    break;
  case 2:
    clockEdge(o, complement(off), p[durationParameter], 3, state);
    break;
  case 3:
    clockEdge(o, off, static_cast<long long>(p[periodParameter]) - p[durationParameter], 2, state);
    break;
  }
}

void stop(int c) {
  if (level(phaseTwo->dataInputs[c][0]) == ONE)
    done = 1;
}

namespace {

bool anyComponentEvaluatedBy(void (*evaluate)(int)) {
  for (int c = 0; c < phaseTwo->numberOfComponents; c++)
    if (phaseTwo->logicEvaluate[c] == evaluate)
      return true;
  return false;
}

} // namespace

void warnOfEndlessClock() {
  const bool somethingEnds = phaseFive->windexPointer->display != nullptr || stopTime != 0 ||
                             keyScriptText || vectorsFileName || anyComponentEvaluatedBy(stop);
  if (somethingEnds || !isatty(STDERR_FILENO) || !anyComponentEvaluatedBy(clock))
    return;
  std::cerr << "A Clock keeps this run without a window going for ever: give it an end with -T "
               "<time> (or -k, -v), or press Control-C.\n";
}

} // namespace kirvan
