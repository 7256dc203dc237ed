// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The logic of the built-in gates over the five levels, written once: their
// callbacks (ssiRT) and the run loop, which evaluates the common gates in
// place by kind, both compute through these.
//
// Levels combine by their numeric order: AND-type gates take the minimum,
// OR-type gates the maximum.
#ifndef KIRVAN_GATELOGIC_H
#define KIRVAN_GATELOGIC_H

#include "Signal.h"

namespace kirvan {

namespace gate {

// ONE and ZERO swap; every other level is undetermined.
inline SignalValue invert(SignalValue v) {
  if (v == ONE)
    return ZERO;
  if (v == ZERO)
    return ONE;
  return XXX;
}

inline SignalValue lowestOf(const SignalValue *levels, const int *pins, int n) {
  SignalValue result = ONE;
  for (int i = 0; i < n; i++)
    result = levels[pins[i]] < result ? levels[pins[i]] : result;
  return result;
}

inline SignalValue highestOf(const SignalValue *levels, const int *pins, int n) {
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
  for (int i = 0; i < n; i++) {
    const unsigned char code = parityCode[levels[pins[i]]];
    flips ^= code & parityFlip;
    unknown |= code & parityUnknown;
  }
  if (unknown)
    return XXX;
  return flips ? ONE : ZERO;
}

} // namespace gate

} // namespace kirvan

#endif
