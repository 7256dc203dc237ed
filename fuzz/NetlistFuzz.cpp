// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The netlist reader: a netlist it accepts holds only what registration can
// take (signals that exist, counts the kind's evaluator can run), a refusal
// names its place.
#include <climits>
#include <string>

#include "FuzzSupport.h"
#include "NetRead.h"

using namespace kirvan;

namespace {

bool pinsExist(const std::vector<int> &pins, int signals) {
  for (int s : pins)
    if (s < 0 || s >= signals)
      return false;
  return true;
}

void checkAccepted(const Netlist &netlist) {
  // Signals must be numbered without gaps from 2: widths 1 and 4 take serials 2 and 3 and leave
  // next at 7, so pins 0 to 6 exist. The sum is a long long so that it can pass INT_MAX and be
  // caught before the cast to int.
  long long next = 2;
  for (const NetlistSignal &s : netlist.signals) {
    FUZZ_CHECK(s.serial == next && s.width >= 1 && s.levels.size() == size_t(s.width));
    next += s.width;
  }
  FUZZ_CHECK(next <= INT_MAX);
  const int signals = static_cast<int>(next);
  for (const NetlistComponent &c : netlist.components) {
    FUZZ_CHECK(c.kind != nullptr);
    const ComponentShape shape{
        static_cast<int>(c.dataInputs.size()), static_cast<int>(c.controlInputs.size()),
        static_cast<int>(c.outputs.size()), static_cast<int>(c.integerParameters.size()),
        c.integerParameters.data()};
    FUZZ_CHECK(shapeFits(*c.kind, shape));
    FUZZ_CHECK(pinsExist(c.dataInputs, signals) && pinsExist(c.controlInputs, signals) &&
               pinsExist(c.outputs, signals));
    for (const NetlistKey &key : c.keys)
      FUZZ_CHECK(key.signal >= 0 && key.signal < signals);
    // A negative signalParameter skips this check; otherwise it is the index of the integer
    // parameter whose value must be an existing signal number.
    if (c.kind->signalParameter >= 0) {
      const int s = c.integerParameters[c.kind->signalParameter];
      FUZZ_CHECK(s >= 0 && s < signals);
    }
    // A NUL inside the position would end it early when read as a C string.
    FUZZ_CHECK(c.level >= 0 && c.position.find('\0') == std::string::npos);
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  silenceConsole();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  Netlist netlist;
  std::string fault;
  // On refusal, rfind with position 0 can match only at the start, so the fault must begin with
  // one of the two prefixes.
  if (parseNetlist(text, netlist, fault))
    checkAccepted(netlist);
  else
    FUZZ_CHECK(fault.rfind("/", 0) == 0 || fault.rfind("line ", 0) == 0);
  return 0;
}
