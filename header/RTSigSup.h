// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Helpers for component evaluators: swapPairs, signal groups read as numbers,
// and the packed two-bits-per-signal form.
#ifndef KIRVAN_RTSIGSUP_H
#define KIRVAN_RTSIGSUP_H

#include "Signal.h"

namespace kirvan {

// ZERO and ONE swap, UNINITIALIZED and XXX swap, HIZ (and anything else) gives
// HIZ: applied twice it gives the level back. A gate's NOT differs: it makes
// every level but ZERO and ONE XXX.
SignalValue swapPairs(SignalValue sv);
// The name circuits have called swapPairs by.
inline SignalValue complement(SignalValue sv) {
  return swapPairs(sv);
}
// Bit i is 1 for ONE and 0 for ZERO; -1 when any signal is neither.
int integerFromSignals(int numberOfBits, int *inputs);
void packSignals(int numberOfSignals, int *inputs, unsigned int *packed32BitFileWordStart);
void unpackSignals(int numberOfSignals, unsigned int *packed32BitFileWordStart,
                   SignalValue *sigVals);

} // namespace kirvan

// The names circuits use.
using kirvan::complement;
using kirvan::integerFromSignals;
using kirvan::packSignals;
using kirvan::swapPairs;
using kirvan::unpackSignals;

#endif
