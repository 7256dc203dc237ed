// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The logic of the built-in gates and of the D flip-flop over the five
// levels, written once: their callbacks (ssiRT, msiRT) and the run loop,
// which evaluates the common kinds in place, both compute through these.
//
// Levels combine by their numeric order: AND-type gates take the minimum,
// OR-type gates the maximum.
#ifndef KIRVAN_GATELOGIC_H
#define KIRVAN_GATELOGIC_H

#include <algorithm>

#include "Signal.h"

namespace kirvan {

namespace logic {

// A gate's NOT: ONE and ZERO swap; every other level is undetermined (XXX).
// swapPairs (RTSigSup.h) is the other inversion, which undoes itself.
inline SignalValue gateNot(SignalValue v) {
  if (v == ONE)
    return ZERO;
  if (v == ZERO)
    return ONE;
  return XXX;
}

// ZERO or ONE.
inline bool isDefinite(SignalValue v) {
  return (v & 3) == 0;
}
static_assert(ZERO == 0 && ONE == 4 && (UNINITIALIZED & 3) && (XXX & 3) && (HIZ & 3),
              "isDefinite tests the two low bits");

// Two inputs, the common case, are combined without a loop.
inline SignalValue lowestOf(const SignalValue *levels, const int *pins, int n) {
  if (n == 2)
    return std::min(levels[pins[0]], levels[pins[1]]);
  SignalValue result = ONE;
  for (int i = 0; i < n; i++)
    result = levels[pins[i]] < result ? levels[pins[i]] : result;
  return result;
}

inline SignalValue highestOf(const SignalValue *levels, const int *pins, int n) {
  if (n == 2)
    return std::max(levels[pins[0]], levels[pins[1]]);
  SignalValue result = ZERO;
  for (int i = 0; i < n; i++)
    result = levels[pins[i]] > result ? levels[pins[i]] : result;
  return result;
}

// ONE flips the parity; any level but ZERO and ONE makes it undetermined.
// Each level is looked up rather than tested: the levels of a gate's inputs
// follow no pattern that branches could predict.
const unsigned char parityFlip = 1, parityUnknown = 2;
const unsigned char parityCode[5] = {0, parityUnknown, parityUnknown, parityUnknown, parityFlip};
static_assert(ZERO == 0 && UNINITIALIZED == 1 && XXX == 2 && HIZ == 3 && ONE == 4,
              "parityCode follows the order of the levels");

inline SignalValue parityOf(const SignalValue *levels, const int *pins, int n) {
  unsigned char flips = 0, unknown = 0;
  if (n == 2) {
    const unsigned char a = parityCode[levels[pins[0]]], b = parityCode[levels[pins[1]]];
    flips = (a ^ b) & parityFlip;
    unknown = (a | b) & parityUnknown;
  } else {
    for (int i = 0; i < n; i++) {
      const unsigned char code = parityCode[levels[pins[i]]];
      flips ^= code & parityFlip;
      unknown |= code & parityUnknown;
    }
  }
  if (unknown)
    return XXX;
  return flips ? ONE : ZERO;
}

// One step of the D flip-flop, data inputs R, C, D, S (in `pins`), with its
// state word: true when the output is to be asked for `out`. States: 0 the
// first call, 1 waits for the clock low, 2 is armed and captures D when the
// clock rises. Set and reset act at once and leave state 1.
inline bool dffStep(int &state, const SignalValue *levels, const int *pins, SignalValue &out) {
  if (state == 0) {
    state = 1;
    out = XXX;
    return true;
  }
  const SignalValue reset = levels[pins[0]];
  const SignalValue clock = levels[pins[1]];
  const SignalValue set = levels[pins[3]];
  if (reset == ZERO && set == ZERO) {
    if (state == 1 && clock == ZERO)
      state = 2;
    else if (state == 2 && clock == ONE) {
      state = 1;
      out = levels[pins[2]];
      return true;
    }
    return false;
  }
  if (reset == ZERO && set == ONE) {
    state = 1;
    out = ONE;
    return true;
  }
  if (reset == ONE && set == ZERO) {
    state = 1;
    out = ZERO;
    return true;
  }
  return false;
}

} // namespace logic

} // namespace kirvan

#endif
