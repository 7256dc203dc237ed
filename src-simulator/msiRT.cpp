// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Run-time callbacks of the medium-scale blocks: arithmetic and selection,
// storage, console output.
//
// Evaluators read present levels from phaseThree->currentSignals and never
// write a signal: every output change is asked of the scheduler with quick
// time 13 and lazy time 17, in increasing output index unless a rule says
// otherwise (the order shapes the queue). A stored bit is the level of an
// output signal, never a hidden copy. Edges are seen only between the exact
// levels ZERO and ONE; UNINITIALIZED, XXX and HIZ are undefined and are never
// taken as either. The state word phaseTwo->state[c] holds each machine's
// phase and is 0 at every start and restart. The constructors guarantee every
// pin an evaluator reads.
#include "msiRT.h"

#include <cstdint>
#include <iostream>

#include "GateLogic.h"
#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "RTSigSup.h"

namespace kirvan {

namespace {

SignalValue dataIn(int c, int i) {
  return phaseThree->currentSignals[phaseTwo->dataPinsOf(c)[i]];
}

SignalValue controlIn(int c, int i) {
  return phaseThree->currentSignals[phaseTwo->controlPinsOf(c)[i]];
}

SignalValue output(int c, int i) {
  return phaseThree->currentSignals[phaseTwo->outputPinsOf(c)[i]];
}

void schedule(int c, int i, SignalValue v) {
  phaseFour->signalTransition(phaseTwo->outputPinsOf(c)[i], v, msi::quickTime, msi::lazyTime);
}

void scheduleAll(int c, SignalValue v) {
  for (int i = 0, n = phaseTwo->outputCountOf(c); i < n; i++)
    schedule(c, i, v);
}

bool isDefined(SignalValue v) {
  return v == ZERO || v == ONE;
}

// The strobe machine of the clock gate, the word register and the console
// blocks, C = strobe, E = enable:
//   1: E ZERO or ONE -> 2 (armed)
//   2: C ONE and E ONE -> 4 (a rising edge with E ONE); C ONE otherwise -> 3
//   3: C ZERO -> 2
//   4: C ZERO -> 2 (the end of a pulse that began with E ONE)
// Every other combination keeps the state. State 0 is the caller's first call.
enum StrobeStep { strobeStays, strobeArms, strobeRisesEnabled, strobeFallsAfterEnabled };

StrobeStep stepStrobe(int &state, SignalValue strobe, SignalValue enable) {
  switch (state) {
  case 1:
    if (!isDefined(enable))
      return strobeStays;
    state = 2;
    return strobeArms;
  case 2:
    if (strobe != ONE)
      return strobeStays;
    state = enable == ONE ? 4 : 3;
    return enable == ONE ? strobeRisesEnabled : strobeStays;
  case 3:
    if (strobe == ZERO)
      state = 2;
    return strobeStays;
  case 4:
    if (strobe != ZERO)
      return strobeStays;
    state = 2;
    return strobeFallsAfterEnabled;
  default:
    return strobeStays;
  }
}

// Register and console blocks: state 0 goes on as state 1 in the same call, and
// an arming call ends there, so a strobe already ONE when the machine arms
// counts as rising at the next call. True when the call sees a rising edge
// with the enable ONE.
bool strobeFires(int c, SignalValue strobe, SignalValue enable) {
  int &state = phaseTwo->state[c];
  if (state == 0)
    state = 1;
  return stepStrobe(state, strobe, enable) == strobeRisesEnabled;
}

// Sum and carry of one adder stage.
struct AdderStage {
  SignalValue sum;
  SignalValue carry;
};

AdderStage addBits(SignalValue a, SignalValue b, SignalValue carry) {
  const SignalValue in[3] = {a, b, carry};
  int ones = 0, zeros = 0;
  for (SignalValue v : in) {
    ones += v == ONE;
    zeros += v == ZERO;
  }
  const SignalValue sum = ones + zeros < 3 ? XXX : (ones % 2 ? ONE : ZERO);
  const SignalValue carryOut = ones >= 2 ? ONE : (zeros >= 2 ? ZERO : XXX);
  return {sum, carryOut};
}

// One count step of the counter, from bit 0 upward. False when the scan meets
// a bit in transition; what it scheduled below that bit stays scheduled.
bool countUp(int c) {
  for (int bit = 0; bit < phaseTwo->numberOfOutputs[c]; bit++) {
    const SignalValue v = output(c, bit);
    if (v == ONE) {
      schedule(c, bit, ZERO);
      continue;
    }
    if (v != ZERO) {
      std::cerr << "Counter clocked when the count is in transition\n";
      return false;
    }
    schedule(c, bit, ONE);
    return true;
  }
  return true;
}

// Output levels of a JK flip-flop, not-Q (output 0) scheduled first.
void scheduleJk(int c, SignalValue q, SignalValue notQ) {
  schedule(c, 0, notQ);
  schedule(c, 1, q);
}

// The change a JK flip-flop holds from the rising clock to the falling one,
// by its state: 3 to Q ZERO, 4 to Q ONE, 5 to both outputs XXX.
struct PendingJk {
  SignalValue q;
  SignalValue notQ;
};
const PendingJk pendingJk[3] = {{ZERO, ONE}, {ONE, ZERO}, {XXX, XXX}};
const int jkToZero = 3, jkToOne = 4, jkToXxx = 5;

// The state a JK flip-flop takes when the clock rises with these J and K.
int sampleJk(int c, SignalValue j, SignalValue k) {
  if (!isDefined(j) || !isDefined(k))
    return jkToXxx;
  if (j == ZERO)
    return k == ONE ? jkToZero : 1;
  if (k == ZERO)
    return jkToOne;
  const SignalValue q = output(c, 1);
  if (q == ZERO)
    return jkToOne;
  return q == ONE ? jkToZero : jkToXxx;
}

void writeErrorReport(const char *kind, int c) {
  std::cerr << "\nERROR -- " << kind << " component trying to output uninitialized bits \n"
            << " or bits in transition. state = " << phaseTwo->state[c] << "\n";
}

// Character codes 0 to 255 as the console shows them: control characters as
// ^ and a letter, codes from 128 as | and the code less 128 shown the same way.
void writeCharacter(int v) {
  if (v >= 128) {
    std::cerr << "|";
    v -= 128;
  }
  if (v < 32)
    std::cerr << "^" << static_cast<char>(v + 64);
  else
    std::cerr << static_cast<char>(v);
}

// The word on n pins as an unsigned number of up to 64 bits; false when a bit
// is undefined.
bool readWord(int n, const int *pins, uint64_t &value) {
  value = 0;
  for (int bit = 0; bit < n; bit++) {
    const SignalValue v = phaseThree->currentSignals[pins[bit]];
    if (!isDefined(v))
      return false;
    if (v == ONE)
      value |= uint64_t{1} << bit;
  }
  return true;
}

// One hexadecimal digit of `bits` data inputs from `low`, or the error report.
void writeHexDigit(int c, int low, int bits) {
  const int digit = integerFromSignals(bits, phaseTwo->dataInputs[c] + low);
  if (digit == -1)
    writeErrorReport("HexOut", c);
  else
    std::cerr << digit;
}

} // namespace

void adder(int c) {
  const int width = phaseTwo->integerParameters[c][0];
  SignalValue carry = ZERO;
  for (int bit = 0; bit < width; bit++) {
    const AdderStage stage = addBits(dataIn(c, bit), dataIn(c, width + bit), carry);
    schedule(c, bit, stage.sum);
    carry = stage.carry;
  }
}

// An undefined bit gives XXX and passes the carry on, as if it had been ONE.
void increment(int c) {
  bool carry = true;
  for (int bit = 0; bit < phaseTwo->numberOfOutputs[c]; bit++) {
    const SignalValue v = dataIn(c, bit);
    if (!carry)
      schedule(c, bit, v);
    else if (v == ZERO) {
      schedule(c, bit, ONE);
      carry = false;
    } else
      schedule(c, bit, v == ONE ? ZERO : XXX);
  }
}

// Counts falling clock edges once cleared. States: 0 not cleared, 1 in clear,
// 2 armed with the clock low, 3 clock high. Clear is active at ZERO.
void counter(int c) {
  int &state = phaseTwo->state[c];
  const SignalValue clock = dataIn(c, 0);
  const SignalValue clear = dataIn(c, 1);
  if (state != 1 && clear == ZERO) {
    scheduleAll(c, ZERO);
    state = 1;
  } else if (state == 1 && clear == ONE)
    state = 2;
  else if (state == 2 && clock == ONE)
    state = 3;
  else if (state == 3 && clock == ZERO)
    state = countUp(c) ? 2 : 0;
}

// Passes whole clock pulses that begin while the enable is ONE. The first call
// chooses UNINITIALIZED, and arming chooses ZERO and goes on in the same call;
// the last level chosen in a call is scheduled.
void gate(int c) {
  int &state = phaseTwo->state[c];
  const SignalValue clock = dataIn(c, 0);
  const SignalValue enable = dataIn(c, 1);
  bool chosen = false;
  SignalValue level = UNINITIALIZED;
  if (state == 0) {
    chosen = true;
    state = 1;
  }
  StrobeStep step = stepStrobe(state, clock, enable);
  if (step == strobeArms) {
    chosen = true;
    level = ZERO;
    step = stepStrobe(state, clock, enable);
  }
  if (step == strobeRisesEnabled || step == strobeFallsAfterEnabled) {
    chosen = true;
    level = step == strobeRisesEnabled ? ONE : ZERO;
  }
  if (chosen)
    schedule(c, 0, level);
}

void mux(int c) {
  const int width = phaseTwo->numberOfOutputs[c];
  const int address =
      integerFromSignals(phaseTwo->numberOfControlInputs[c], phaseTwo->controlInputs[c]);
  for (int bit = 0; bit < width; bit++)
    schedule(c, bit, address == -1 ? XXX : dataIn(c, bit + width * address));
}

void decoder(int c) {
  const SignalValue enable = controlIn(c, 0);
  const int address = integerFromSignals(phaseTwo->numberOfDataInputs[c], phaseTwo->dataInputs[c]);
  for (int bit = 0; bit < phaseTwo->numberOfOutputs[c]; bit++) {
    if (enable == ZERO)
      schedule(c, bit, ZERO);
    else if (enable == ONE && address != -1)
      schedule(c, bit, bit == address ? ONE : ZERO);
    else
      schedule(c, bit, XXX);
  }
}

// Priority encoder, highest input first. Outputs 0 to k - 1 are the code of
// the winner, output k is valid; an undefined input anywhere makes everything
// XXX.
void encoder(int c) {
  const int codeBits = phaseTwo->numberOfOutputs[c] - 1;
  int winner = -1;
  for (int i = phaseTwo->numberOfDataInputs[c] - 1; i >= 0; i--) {
    const SignalValue v = dataIn(c, i);
    if (!isDefined(v)) {
      scheduleAll(c, XXX);
      return;
    }
    if (v == ONE && winner == -1)
      winner = i;
  }
  if (winner == -1) {
    scheduleAll(c, ZERO);
    return;
  }
  schedule(c, codeBits, ONE);
  for (int j = 0; j < codeBits; j++)
    schedule(c, j, (winner >> j) & 1 ? ONE : ZERO);
}

// Inputs R, C, D, S: see logic::dffStep.
void dff(int c) {
  SignalValue out;
  if (logic::dffStep(phaseTwo->state[c], phaseThree->currentSignals, phaseTwo->dataPinsOf(c), out))
    schedule(c, 0, out);
}

// Inputs R, K, C, J, S; outputs not-Q, Q. J and K are sampled when the clock
// rises (state 2 to a pending state 3, 4 or 5, or back to 1 to hold), and the
// outputs change when it falls. Set and reset act at once, discard a pending
// change and leave state 1.
void jkff(int c) {
  int &state = phaseTwo->state[c];
  if (state == 0) {
    scheduleJk(c, XXX, XXX);
    state = 1;
    return;
  }
  const SignalValue reset = dataIn(c, 0);
  const SignalValue clock = dataIn(c, 2);
  const SignalValue set = dataIn(c, 4);
  if (reset == ZERO && set == ZERO) {
    if (state == 1 && clock == ZERO)
      state = 2;
    else if (state == 2 && clock == ONE)
      state = sampleJk(c, dataIn(c, 3), dataIn(c, 1));
    else if (state >= jkToZero && clock == ZERO) {
      const PendingJk &change = pendingJk[state - jkToZero];
      scheduleJk(c, change.q, change.notQ);
      state = 2;
    }
  } else if (reset == ZERO && set == ONE) {
    scheduleJk(c, ONE, ZERO);
    state = 1;
  } else if (reset == ONE && set == ZERO) {
    scheduleJk(c, ZERO, ONE);
    state = 1;
  }
}

// Loads the data present when write rises with enable ONE.
void enabledRegister(int c) {
  if (!strobeFires(c, controlIn(c, 0), controlIn(c, 1)))
    return;
  for (int bit = 0; bit < phaseTwo->numberOfOutputs[c]; bit++)
    schedule(c, bit, dataIn(c, bit));
}

// Data inputs: read address (0 to k - 1), write address (k to 2k - 1), bitIn;
// control inputs: write, enable, set, clear; outputs: 2^k register bits, then
// bitOut. States: 1 never cleared, 2 after clear or set, 3 ready with write low,
// 4 write high. Clear and set act on every output; a write is taken when write
// rises, with enable sampled then.
void bitAddressibleRegister(int c) {
  int &state = phaseTwo->state[c];
  const int k = (phaseTwo->numberOfDataInputs[c] - 1) / 2;
  const int bitOut = phaseTwo->numberOfOutputs[c] - 1;
  const SignalValue write = controlIn(c, 0);
  const SignalValue enable = controlIn(c, 1);
  const SignalValue set = controlIn(c, 2);
  const SignalValue clear = controlIn(c, 3);
  const SignalValue bitIn = dataIn(c, 2 * k);
  const int writeAddress = integerFromSignals(k, phaseTwo->dataInputs[c] + k);
  const int readAddress = integerFromSignals(k, phaseTwo->dataInputs[c]);
  const bool clearing = clear == ONE && set == ZERO;
  const bool setting = clear == ZERO && set == ONE;
  const bool allLow = clear == ZERO && set == ZERO && write == ZERO;

  bool wroteAll = false;
  bool wroteReadBit = false;
  SignalValue written = XXX;
  auto writeAll = [&](SignalValue v, int next) {
    scheduleAll(c, v);
    wroteAll = true;
    written = v;
    state = next;
  };
  // Clear before set; true when either acted.
  auto clearOrSet = [&](int next) {
    if (clearing)
      writeAll(ZERO, next);
    else if (setting)
      writeAll(ONE, next);
    return clearing || setting;
  };

  switch (state) {
  case 0:
    writeAll(XXX, 1);
    break;
  case 1:
    if (!clearOrSet(2) && allLow)
      state = 3;
    break;
  case 2:
    if (allLow)
      state = 3;
    break;
  case 3:
    if (!clearOrSet(2) && write == ONE) {
      if (enable == ONE && writeAddress != -1) {
        schedule(c, writeAddress, bitIn);
        wroteReadBit = writeAddress == readAddress;
        written = bitIn;
      }
      state = 4;
    }
    break;
  case 4:
    if (write == ZERO)
      state = 3;
    else
      clearOrSet(4);
    break;
  }

  if (readAddress == -1)
    schedule(c, bitOut, XXX);
  else
    schedule(c, bitOut, wroteAll || wroteReadBit ? written : output(c, readAddress));
}

// Data inputs 0 to 7 are the character code, 8 the strobe, 9 the enable.
void _stderr(int c) {
  if (!strobeFires(c, dataIn(c, 8), dataIn(c, 9)))
    return;
  const int v = integerFromSignals(8, phaseTwo->dataInputs[c]);
  if (v == -1)
    writeErrorReport("Stderr", c);
  else if (v == 10)
    std::cerr << "\n";
  else
    writeCharacter(v);
}

// The word is printed as its unsigned value, in decimal, one per line.
void intOut(int c) {
  if (!strobeFires(c, controlIn(c, 0), controlIn(c, 1)))
    return;
  uint64_t value = 0;
  if (readWord(phaseTwo->numberOfDataInputs[c], phaseTwo->dataInputs[c], value))
    std::cerr << value << "\n";
  else
    writeErrorReport("IntOut", c);
}

// One digit per group of four bits, the partial group on top first; no line
// end. The stream is back in decimal after every call.
void hexOut(int c) {
  if (strobeFires(c, controlIn(c, 0), controlIn(c, 1))) {
    const int n = phaseTwo->numberOfDataInputs[c];
    const int partial = n % 4;
    std::cerr << std::hex;
    if (partial)
      writeHexDigit(c, n - partial, partial);
    for (int low = n - partial - 4; low >= 0; low -= 4)
      writeHexDigit(c, low, 4);
  }
  std::cerr << std::dec;
}

} // namespace kirvan
