// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The table of the library's component kinds (see Kinds.h). The ranges and
// relations are those the component functions check before they register, so
// that every registration they make fits its row.
#include "Kinds.h"

#include <cstring>

#include "iconData.h"
#include "msiRT.h"
#include "ssiRT.h"

namespace kirvan {

namespace {

// In a CountRange the first number is the least count and the second the most; a negative most
// means no upper limit, as inRange reads it. This one demands a count of zero.
constexpr CountRange none{0, 0};
constexpr CountRange one{1, 1};
// Zero fits too, so a row using this leaves an empty bus to its countsAgree function, if it has
// one.
constexpr CountRange any{0, -1};
// Like any, but at least one line must be there; Pulser and Clock need it because they drive
// out[0].
constexpr CountRange some{1, -1};
// Builds a range with equal ends, so exactly(4) accepts 4 and refuses 3 and 5.
constexpr CountRange exactly(int n) {
  return {n, n};
}
// The table's rows all use this null pointer, so kindOfCallbacks finds no kind for a component
// that has a secondary evaluate function.
constexpr SecondaryEvaluatePointer noSecondary{nullptr};
// Shared by the gates and by the stimuli Switch, Pulser, PowerOn and Clock.
constexpr Delays gateDelays{ssi::quickTime, ssi::lazyTime};
constexpr Delays blockDelays{msi::quickTime, msi::lazyTime};
// For the kinds without outputs, and for Module, which may have outputs but has no evaluate
// function.
constexpr Delays noDelays{0, 0};

// 2^k as long as it fits an int, else -1.
long long powerOfTwo(int k) {
  // The last power that fits is 2^30 = 1073741824. The -1 for a k outside 0 to 30 equals no real
  // line count, so a plain equality test against the result fails without a check of its own.
  return k >= 0 && k <= 30 ? 1LL << k : -1;
}

// The two operands lie one after the other in the data inputs, each as wide as the sum: 8 outputs
// need 16 data inputs and an integer parameter of 8.
bool adderCounts(const ComponentShape &s) {
  // 2LL makes the product a long long, so a large output count cannot overflow. Reading
  // integerParameters[0] relies on shapeFits having matched the number of parameters, 1 in the
  // Adder row, beforehand.
  return s.dataInputs == 2LL * s.outputs && s.integerParameters[0] == s.outputs;
}
// The input may be wider than the result: 8 inputs with 4 outputs fit, 4 inputs with 5 outputs do
// not.
bool incrementCounts(const ComponentShape &s) {
  return s.dataInputs >= s.outputs;
}
// The control inputs select one of 2^controlInputs words: 2 controls and 8 outputs make 4 words
// and need 32 data inputs. Without controls there is a single word, as wide as the output.
bool muxCounts(const ComponentShape &s) {
  const long long words = powerOfTwo(s.controlInputs);
  // The test for words > 0 matters when there are no outputs: with too many controls words is -1,
  // and -1 * 0 would otherwise agree with zero data inputs.
  return words > 0 && s.dataInputs == words * s.outputs;
}
// One output per value of the data inputs: 3 inputs need 8 outputs, and 0 inputs need 1. From 31
// inputs on, powerOfTwo gives -1 and nothing fits.
bool decoderCounts(const ComponentShape &s) {
  return s.outputs == powerOfTwo(s.dataInputs);
}
// The valid bit comes first among the outputs, then the code.
bool encoderCounts(const ComponentShape &s) {
  // Taking off the valid bit leaves the width of the code: 4 outputs hold a 3-bit code, which
  // needs 8 data inputs.
  return s.dataInputs == powerOfTwo(s.outputs - 1);
}
bool registerCounts(const ComponentShape &s) {
  return s.dataInputs == s.outputs;
}
// bitIn and the two addresses of k bits in; bitOut and 2^k register bits out.
bool bitAddressibleCounts(const ComponentShape &s) {
  // Undoes dataInputs = 1 + 2k: 7 data inputs give k = 3, hence 1 + 8 = 9 outputs.
  const int k = (s.dataInputs - 1) / 2;
  // The division above rounds down, so 8 data inputs would also give k = 3; the test for an odd
  // count refuses them. For k above 30 the sum is 1 - 1 = 0, and it is the row's range of at least
  // one output that keeps such a shape out.
  return s.dataInputs % 2 == 1 && s.outputs == 1 + powerOfTwo(k);
}

} // namespace

// Gates take their inputs as data, the complementing ones their true inputs
// as control; stimuli drive their output from an init signal.
const ComponentKind componentKinds[] = {
    {"And", "AND over in (one gate per out bit, over equal slices), or bitwise of in1 and in2.",
     gateDelays, andGate, noSecondary, nullptr, nullptr, nullptr, andIcon, any, none, one, 0, -1,
     nullptr},
    {"Or", "OR over in (one gate per out bit, over equal slices), or bitwise of in1 and in2.",
     gateDelays, orGate, noSecondary, nullptr, nullptr, nullptr, orIcon, any, none, one, 0, -1,
     nullptr},
    {"Not", "one inverter per bit: out[i] = NOT in[i].", gateDelays, notGate, noSecondary, nullptr,
     nullptr, nullptr, notIcon, one, none, one, 0, -1, nullptr},
    {"Nand", "one gate: out = NOT AND of all bits of in.", gateDelays, nand, noSecondary, nullptr,
     nullptr, nullptr, nandIcon, any, none, one, 0, -1, nullptr},
    {"Nor", "one gate: out = NOT OR of all bits of in.", gateDelays, nor, noSecondary, nullptr,
     nullptr, nullptr, norIcon, any, none, one, 0, -1, nullptr},
    {"Xor", "one gate: out = parity of all bits of in.", gateDelays, xorGate, noSecondary, nullptr,
     nullptr, nullptr, xorIcon, any, none, one, 0, -1, nullptr},
    {"Xnor", "one gate: out = NOT parity of all bits of in.", gateDelays, xnor, noSecondary,
     nullptr, nullptr, nullptr, xnorIcon, any, none, one, 0, -1, nullptr},
    {"Iand", "one gate: out = AND of inTrue and of NOT inComplement.", gateDelays, iand,
     noSecondary, nullptr, nullptr, nullptr, iAndIcon, any, any, one, 0, -1, nullptr},
    {"Inand", "one gate: out = NOT (AND of inTrue and of NOT inComplement).", gateDelays, inand,
     noSecondary, nullptr, nullptr, nullptr, iNandIcon, any, any, one, 0, -1, nullptr},
    {"CiOr", "one gate: out = OR of inTrue and of NOT inComplement.", gateDelays, cior, noSecondary,
     nullptr, nullptr, nullptr, CiOrIcon, any, any, one, 0, -1, nullptr},
    {"CiNor", "one gate: out = NOT (OR of inTrue and of NOT inComplement).", gateDelays, cinor,
     noSecondary, nullptr, nullptr, nullptr, CiNorIcon, any, any, one, 0, -1, nullptr},
    {"MultiLevelCompare",
     "out = ONE when in[0] and in[1] carry the same level.",
     gateDelays,
     multiLevelCompare,
     noSecondary,
     nullptr,
     nullptr,
     nullptr,
     rectIcon,
     {2, -1},
     none,
     one,
     0,
     -1,
     nullptr},
    {"Tsb", "tri-state buffer: out = in while control is ONE, else HIZ.", gateDelays, tsb,
     noSecondary, nullptr, nullptr, nullptr, tsbIcon, one, one, one, 0, -1, nullptr},
    {"Probe", "one probe per bit of in; -X prints each change.", noDelays, nullptr, noSecondary,
     probe, nullptr, nullptr, circleIcon, one, none, none, 0, -1, nullptr},
    {"ProbeByte", "one probe showing 8 bits in one pane.", noDelays, nullptr, noSecondary,
     probebyte, nullptr, nullptr, circleIcon, exactly(8), none, none, 0, -1, nullptr},
    {"ProbeByteH", "one probe showing 8 bits in a row.", noDelays, nullptr, noSecondary, probebyteh,
     nullptr, nullptr, circleIcon, exactly(8), none, none, 0, -1, nullptr},
    {"Space", "an empty component that shapes the layout.", noDelays, nullptr, noSecondary, nullptr,
     nullptr, nullptr, spaceIcon, none, none, none, 0, -1, nullptr},
    {"Module", "the box standing for a sub-circuit drawn at nested positions.", noDelays, nullptr,
     noSecondary, nullptr, nullptr, nullptr, rectIcon, any, none, any, 0, -1, nullptr},
    {"Switch", "keys keyChar, keyChar+1, ... toggle out from its highest bit down; starts at init.",
     gateDelays, nullptr, noSecondary, switchPane, toggleSwitch, nullptr, rectIcon, none, none, one,
     1, 0, nullptr},
    {"Pulser", "key keyChar sends one pulse of duration on out[0]; rests at init.", gateDelays,
     nullptr, noSecondary, switchPane, togglePulser, nullptr, rectIcon, none, none, some, 2, 1,
     nullptr},
    {"PowerOn", "out[0] at init from the start, its complement from time on.", gateDelays, powerOn,
     noSecondary, switchPane, nullptr, nullptr, rectIcon, none, none, some, 2, 1, nullptr},
    {"Clock", "free-running clock on out[0], rising every period + 18.", gateDelays, clock,
     noSecondary, switchPane, nullptr, nullptr, rectIcon, none, none, some, 4, 3, nullptr},
    {"Stop", "ends the run when in[0] becomes ONE.", noDelays, stop, noSecondary, nullptr, nullptr,
     nullptr, rectIcon, some, none, none, 0, -1, nullptr},
    {"Adder", "out = low half of dataIn + high half, no carry in or out.", blockDelays, adder,
     noSecondary, nullptr, nullptr, nullptr, rectIcon, any, none, any, 1, -1, adderCounts},
    {"Increment", "out = in + 1.", blockDelays, increment, noSecondary, nullptr, nullptr, nullptr,
     rectIcon, any, none, any, 0, -1, incrementCounts},
    {"Counter",
     "up-counter: in[0] clock (counts on falling edges), in[1] clear (active ZERO).",
     blockDelays,
     counter,
     noSecondary,
     nullptr,
     nullptr,
     nullptr,
     rectIcon,
     {2, -1},
     none,
     any,
     0,
     -1,
     nullptr},
    {"Gate", "clock gate: in[0] clock, in[1] enable read when the clock rises.", blockDelays, gate,
     noSecondary, nullptr, nullptr, nullptr, rectIcon, exactly(2), none, one, 0, -1, nullptr},
    {"Mux", "out = word number controlIn of dataIn (words as wide as out).", blockDelays, mux,
     noSecondary, nullptr, nullptr, nullptr, rectIcon, any, any, any, 0, -1, muxCounts},
    {"Decoder", "out[dataIn] = ONE while controlIn (enable) is ONE.", blockDelays, decoder,
     noSecondary, nullptr, nullptr, nullptr, rectIcon, any, one, any, 0, -1, decoderCounts},
    {"Encoder", "out = index of the highest ONE bit of dataIn, valid = any ONE.", blockDelays,
     encoder, noSecondary, nullptr, nullptr, nullptr, rectIcon, any, none, some, 0, -1,
     encoderCounts},
    {"Dff", "D flip-flop: in = (set, data, clock, reset), bit 0 reset; out = Q.", blockDelays, dff,
     noSecondary, nullptr, nullptr, nullptr, rectIcon, exactly(4), none, one, 0, -1, nullptr},
    {"Jkff", "JK flip-flop: in = (set, J, clock, K, reset), bit 0 reset; out = (Q, not-Q).",
     blockDelays, jkff, noSecondary, nullptr, nullptr, nullptr, rectIcon, exactly(5), none,
     exactly(2), 0, -1, nullptr},
    {"Register", "loads dataIn into out when write rises while enable is ONE.", blockDelays,
     enabledRegister, noSecondary, nullptr, nullptr, nullptr, rectIcon, any, exactly(2), any, 0, -1,
     registerCounts},
    {"BitAddressibleRegister", "2^k single bits written and read by address.", blockDelays,
     bitAddressibleRegister, noSecondary, nullptr, nullptr, nullptr, rectIcon, some, exactly(4),
     some, 0, -1, bitAddressibleCounts},
    {"Stderr", "prints the character in[0..7] when in[8] rises while in[9] is ONE.", noDelays,
     _stderr, noSecondary, nullptr, nullptr, nullptr, rectIcon, exactly(10), none, none, 0, -1,
     nullptr},
    {"IntOut",
     "prints data in decimal when control[0] rises while control[1] is ONE.",
     noDelays,
     intOut,
     noSecondary,
     nullptr,
     nullptr,
     nullptr,
     rectIcon,
     {0, 64},
     exactly(2),
     none,
     0,
     -1,
     nullptr},
    {"HexOut", "prints data in hexadecimal when control[0] rises while control[1] is ONE.",
     noDelays, hexOut, noSecondary, nullptr, nullptr, nullptr, rectIcon, any, exactly(2), none, 0,
     -1, nullptr},
};

// Taken from the array itself, so it follows when a row is added or removed.
const int numberOfComponentKinds = sizeof componentKinds / sizeof componentKinds[0];

// Recognises a kind by the identity of its five callbacks and its icon; names play no part. The
// icon is compared by address, so a copy of an icon array does not match. It is needed as well as
// the callbacks: Space and Module both have null callbacks throughout and differ here just in
// spaceIcon and rectIcon.
const ComponentKind *kindOfCallbacks(void (*evaluate)(int),
                                     SecondaryEvaluatePointer secondaryEvaluate,
                                     void (*drawDynamic)(int), void (*xEventTriggered)(int),
                                     void (*heapQueueEventTriggered)(int), const int *iconArray) {
  // The first match wins, so a new row that repeats another's callbacks and icon would never be
  // returned from here.
  for (const ComponentKind &kind : componentKinds)
    if (kind.evaluate == evaluate && kind.secondaryEvaluate.s == secondaryEvaluate.s &&
        kind.drawDynamic == drawDynamic && kind.xEventTriggered == xEventTriggered &&
        kind.heapQueueEventTriggered == heapQueueEventTriggered && kind.iconArray == iconArray)
      return &kind;
  // The caller must expect null for a combination that is not in the table.
  return nullptr;
}

// The name must match in full and in case, and must not be null, since strcmp reads it. The result
// points into the table, so the caller does not own it; an unknown name gives null.
const ComponentKind *kindNamed(const char *name) {
  for (const ComponentKind &kind : componentKinds)
    if (std::strcmp(kind.name, name) == 0)
      return &kind;
  return nullptr;
}

namespace {

bool inRange(int count, CountRange range) {
  // A negative most skips the upper test: {2, -1} accepts 2 and 100 but not 1.
  return count >= range.least && (range.most < 0 || count <= range.most);
}

} // namespace

// Tests each count alone first, then the relation between them. For a Mux with 2 controls, 1
// output and 5 data inputs the ranges all pass, and muxCounts refuses it because 4 words of 1 bit
// need 4.
bool shapeFits(const ComponentKind &kind, const ComponentShape &shape) {
  // The order matters: && stops at the first failure, so countsAgree runs only on counts already
  // in range and with the right number of integer parameters, which adderCounts and
  // bitAddressibleCounts depend on. A null countsAgree means the ranges are enough.
  return inRange(shape.dataInputs, kind.dataInputs) &&
         inRange(shape.controlInputs, kind.controlInputs) && inRange(shape.outputs, kind.outputs) &&
         shape.numberOfIntegerParameters == kind.integerParameters &&
         (!kind.countsAgree || kind.countsAgree(shape));
}

} // namespace kirvan
