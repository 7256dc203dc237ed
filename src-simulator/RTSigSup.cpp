// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Helpers for component evaluators.
#include "RTSigSup.h"

#include "Ph3.h"

namespace kirvan {

SignalValue swapPairs(SignalValue sv) {
  switch (sv) {
  case ZERO:
    return ONE;
  case ONE:
    return ZERO;
  case UNINITIALIZED:
    return XXX;
  case XXX:
    return UNINITIALIZED;
  default:
    return HIZ;
  }
}

int integerFromSignals(int numberOfBits, int *inputs) {
  int result = 0;
  for (int bit = 0; bit < numberOfBits; bit++) {
    const SignalValue v = phaseThree->currentSignals[inputs[bit]];
    if (v == ONE)
      result |= static_cast<int>(1u << (bit & 31));
    else if (v != ZERO)
      return -1;
  }
  return result;
}

namespace {

// Two-bit codes of the packed form; HIZ has no code of its own and packs as XXX.
unsigned int packedCode(SignalValue v) {
  switch (v) {
  case UNINITIALIZED:
    return 0;
  case ZERO:
    return 1;
  case ONE:
    return 2;
  default:
    return 3;
  }
}

const SignalValue unpackedLevel[4] = {UNINITIALIZED, ZERO, ONE, XXX};

int packedWords(int numberOfSignals) {
  return (numberOfSignals - 1) / 16 + 1;
}

} // namespace

void packSignals(int numberOfSignals, int *inputs, unsigned int *packed32BitFileWordStart) {
  for (int w = 0; w < packedWords(numberOfSignals); w++)
    packed32BitFileWordStart[w] = 0;
  for (int i = 0; i < numberOfSignals; i++)
    packed32BitFileWordStart[i / 16] |= packedCode(phaseThree->currentSignals[inputs[i]])
                                        << (2 * (i % 16));
}

void unpackSignals(int numberOfSignals, unsigned int *packed32BitFileWordStart,
                   SignalValue *sigVals) {
  for (int i = 0; i < numberOfSignals; i++)
    sigVals[i] = unpackedLevel[(packed32BitFileWordStart[i / 16] >> (2 * (i % 16))) & 3];
}

} // namespace kirvan
