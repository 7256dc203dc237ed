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

constexpr CountRange none{0, 0};
constexpr CountRange one{1, 1};
constexpr CountRange any{0, -1};
constexpr CountRange some{1, -1};
constexpr CountRange exactly(int n) {
  return {n, n};
}
constexpr SecondaryEvaluatePointer noSecondary{nullptr};

// 2^k as long as it fits an int, else -1.
long long powerOfTwo(int k) {
  return k >= 0 && k <= 30 ? 1LL << k : -1;
}

bool adderCounts(const ComponentShape &s) {
  return s.dataInputs == 2LL * s.outputs && s.integerParameters[0] == s.outputs;
}
bool incrementCounts(const ComponentShape &s) {
  return s.dataInputs >= s.outputs;
}
bool muxCounts(const ComponentShape &s) {
  const long long words = powerOfTwo(s.controlInputs);
  return words > 0 && s.dataInputs == words * s.outputs;
}
bool decoderCounts(const ComponentShape &s) {
  return s.outputs == powerOfTwo(s.dataInputs);
}
// The valid bit comes first among the outputs, then the code.
bool encoderCounts(const ComponentShape &s) {
  return s.dataInputs == powerOfTwo(s.outputs - 1);
}
bool registerCounts(const ComponentShape &s) {
  return s.dataInputs == s.outputs;
}
// bitIn and the two addresses of k bits in; bitOut and 2^k register bits out.
bool bitAddressibleCounts(const ComponentShape &s) {
  const int k = (s.dataInputs - 1) / 2;
  return s.dataInputs % 2 == 1 && s.outputs == 1 + powerOfTwo(k);
}

} // namespace

// Gates take their inputs as data, the complementing ones their true inputs
// as control; stimuli drive their output from an init signal.
const ComponentKind componentKinds[] = {
    {"And", andGate, noSecondary, nullptr, nullptr, nullptr, andIcon, any, none, one, 0, -1,
     nullptr},
    {"Or", orGate, noSecondary, nullptr, nullptr, nullptr, orIcon, any, none, one, 0, -1, nullptr},
    {"Not", notGate, noSecondary, nullptr, nullptr, nullptr, notIcon, one, none, one, 0, -1,
     nullptr},
    {"Nand", nand, noSecondary, nullptr, nullptr, nullptr, nandIcon, any, none, one, 0, -1,
     nullptr},
    {"Nor", nor, noSecondary, nullptr, nullptr, nullptr, norIcon, any, none, one, 0, -1, nullptr},
    {"Xor", xorGate, noSecondary, nullptr, nullptr, nullptr, xorIcon, any, none, one, 0, -1,
     nullptr},
    {"Xnor", xnor, noSecondary, nullptr, nullptr, nullptr, xnorIcon, any, none, one, 0, -1,
     nullptr},
    {"Iand", iand, noSecondary, nullptr, nullptr, nullptr, iAndIcon, any, any, one, 0, -1, nullptr},
    {"Inand", inand, noSecondary, nullptr, nullptr, nullptr, iNandIcon, any, any, one, 0, -1,
     nullptr},
    {"CiOr", cior, noSecondary, nullptr, nullptr, nullptr, CiOrIcon, any, any, one, 0, -1, nullptr},
    {"CiNor", cinor, noSecondary, nullptr, nullptr, nullptr, CiNorIcon, any, any, one, 0, -1,
     nullptr},
    {"MultiLevelCompare",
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
    {"Tsb", tsb, noSecondary, nullptr, nullptr, nullptr, tsbIcon, one, one, one, 0, -1, nullptr},
    {"Probe", nullptr, noSecondary, probe, nullptr, nullptr, circleIcon, one, none, none, 0, -1,
     nullptr},
    {"ProbeByte", nullptr, noSecondary, probebyte, nullptr, nullptr, circleIcon, any, none, none, 0,
     -1, nullptr},
    {"ProbeByteH", nullptr, noSecondary, probebyteh, nullptr, nullptr, circleIcon, any, none, none,
     0, -1, nullptr},
    {"Space", nullptr, noSecondary, nullptr, nullptr, nullptr, spaceIcon, none, none, none, 0, -1,
     nullptr},
    {"Module", nullptr, noSecondary, nullptr, nullptr, nullptr, rectIcon, any, none, any, 0, -1,
     nullptr},
    {"Switch", nullptr, noSecondary, switchPane, toggleSwitch, nullptr, rectIcon, none, none, one,
     1, 0, nullptr},
    {"Pulser", nullptr, noSecondary, switchPane, togglePulser, nullptr, rectIcon, none, none, some,
     2, 1, nullptr},
    {"PowerOn", powerOn, noSecondary, switchPane, nullptr, nullptr, rectIcon, none, none, some, 2,
     1, nullptr},
    {"Clock", clock, noSecondary, switchPane, nullptr, nullptr, rectIcon, none, none, some, 4, 3,
     nullptr},
    {"Stop", stop, noSecondary, nullptr, nullptr, nullptr, rectIcon, some, none, none, 0, -1,
     nullptr},
    {"Adder", adder, noSecondary, nullptr, nullptr, nullptr, rectIcon, any, none, any, 1, -1,
     adderCounts},
    {"Increment", increment, noSecondary, nullptr, nullptr, nullptr, rectIcon, any, none, any, 0,
     -1, incrementCounts},
    {"Counter",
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
    {"Gate", gate, noSecondary, nullptr, nullptr, nullptr, rectIcon, exactly(2), none, one, 0, -1,
     nullptr},
    {"Mux", mux, noSecondary, nullptr, nullptr, nullptr, rectIcon, any, any, any, 0, -1, muxCounts},
    {"Decoder", decoder, noSecondary, nullptr, nullptr, nullptr, rectIcon, any, one, any, 0, -1,
     decoderCounts},
    {"Encoder", encoder, noSecondary, nullptr, nullptr, nullptr, rectIcon, any, none, some, 0, -1,
     encoderCounts},
    {"Dff", dff, noSecondary, nullptr, nullptr, nullptr, rectIcon, exactly(4), none, one, 0, -1,
     nullptr},
    {"Jkff", jkff, noSecondary, nullptr, nullptr, nullptr, rectIcon, exactly(5), none, exactly(2),
     0, -1, nullptr},
    {"Register", enabledRegister, noSecondary, nullptr, nullptr, nullptr, rectIcon, any, exactly(2),
     any, 0, -1, registerCounts},
    {"BitAddressibleRegister", bitAddressibleRegister, noSecondary, nullptr, nullptr, nullptr,
     rectIcon, some, exactly(4), some, 0, -1, bitAddressibleCounts},
    {"Stderr", _stderr, noSecondary, nullptr, nullptr, nullptr, rectIcon, exactly(10), none, none,
     0, -1, nullptr},
    {"IntOut",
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
    {"HexOut", hexOut, noSecondary, nullptr, nullptr, nullptr, rectIcon, any, exactly(2), none, 0,
     -1, nullptr},
};

const int numberOfComponentKinds = sizeof componentKinds / sizeof componentKinds[0];

const ComponentKind *kindOfCallbacks(void (*evaluate)(int),
                                     SecondaryEvaluatePointer secondaryEvaluate,
                                     void (*drawDynamic)(int), void (*xEventTriggered)(int),
                                     void (*heapQueueEventTriggered)(int), const int *iconArray) {
  for (const ComponentKind &kind : componentKinds)
    if (kind.evaluate == evaluate && kind.secondaryEvaluate.s == secondaryEvaluate.s &&
        kind.drawDynamic == drawDynamic && kind.xEventTriggered == xEventTriggered &&
        kind.heapQueueEventTriggered == heapQueueEventTriggered && kind.iconArray == iconArray)
      return &kind;
  return nullptr;
}

const ComponentKind *kindNamed(const char *name) {
  for (const ComponentKind &kind : componentKinds)
    if (std::strcmp(kind.name, name) == 0)
      return &kind;
  return nullptr;
}

namespace {

bool inRange(int count, CountRange range) {
  return count >= range.least && (range.most < 0 || count <= range.most);
}

} // namespace

bool shapeFits(const ComponentKind &kind, const ComponentShape &shape) {
  return inRange(shape.dataInputs, kind.dataInputs) &&
         inRange(shape.controlInputs, kind.controlInputs) && inRange(shape.outputs, kind.outputs) &&
         shape.numberOfIntegerParameters == kind.integerParameters &&
         (!kind.countsAgree || kind.countsAgree(shape));
}

} // namespace kirvan
