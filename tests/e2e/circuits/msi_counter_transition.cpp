// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A counter whose clock falls while its count is still settling after a
// clear: it reports the count in transition, ignores the clock until it is
// cleared again, and then counts. The edges come closer together than a
// clock's, so they are queued exactly by a waveform component of this circuit.
#include <initializer_list>
#include <vector>

#include "Event.h"
#include "Ph2.h"
#include "Ph4.h"
#include "Schmtc.h"
#include "Signal.h"
#include "addStCmp.h"
#include "msiPh1.h"
#include "ssiPh1.h"

namespace {

using kirvan::Event;
using kirvan::signalChange;

// Integer parameters: pairs of an event time and a level.
void waveform(int c) {
  if (phaseTwo->state[c])
    return;
  phaseTwo->state[c] = 1;
  const int *p = phaseTwo->integerParameters[c];
  for (int i = 0; i + 1 < phaseTwo->numberOfIntegerParameters[c]; i += 2)
    phaseFour->recordEventQueueInput(Event(static_cast<unsigned long>(p[i]), signalChange,
                                           phaseTwo->outputs[c][0],
                                           static_cast<SignalValue>(p[i + 1])));
}

void Waveform(const SD &sd, const Signal &out, std::initializer_list<int> timesAndLevels) {
  const std::vector<int> parameters(timesAndLevels);
  const Signal none(0, "UnNamed");
  addStandardComponent(waveform, {nullptr}, nullptr, nullptr, nullptr, nullptr, 0, 0, "Waveform",
                       sd, none, none, out, static_cast<int>(parameters.size()), parameters.data(),
                       0, nullptr, 0, 0, 0);
}

} // namespace

void simnet() {
  Signal clear(1, "clear");
  Signal clk(1, "clk");
  Signal end(1, "end");
  Signal q(2, "q");
  Waveform(SD("1a"), clear, {10, ZERO, 12, ONE, 60, ZERO, 62, ONE});
  Waveform(SD("1b"), clk, {10, ZERO, 14, ONE, 24, ZERO, 40, ONE, 50, ZERO, 70, ONE, 80, ZERO});
  Waveform(SD("1c"), end, {120, ONE});
  Counter(SD("2a"), (clear, clk), q);
  Stop(SD("2b"), end);
  Probe(SD("3a"), q);
}
