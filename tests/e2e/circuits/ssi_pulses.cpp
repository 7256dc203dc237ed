// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Pulsers and power-on components with short and ordinary times. The keys of
// the pulsers are pressed at 59, when a power-on output becomes ONE, by a
// component of this circuit that calls the key's component as the window's
// key dispatch would.
#include "Ph2.h"
#include "Ph3.h"
#include "Schmtc.h"
#include "Signal.h"
#include "addStCmp.h"
#include "ssiPh1.h"

// Presses the key held in integer parameter 0 once the data input is ONE:
// the first switch entry with that key gets its key callback.
void pressKey(int c) {
  if (phaseThree->currentSignals[phaseTwo->dataInputs[c][0]] != ONE)
    return;
  for (int j = 0; j < phaseTwo->numberOfSwitches; j++)
    if (phaseTwo->activationsFromWindow[j][0] == phaseTwo->integerParameters[c][0]) {
      const int target = phaseTwo->activationsFromWindow[j][1];
      phaseTwo->xEventTriggered[target](target);
      return;
    }
}

void KeyPress(const SD &sd, const Signal &when, char key) {
  const Signal none(0, "UnNamed");
  const int parameters[] = {key};
  addStandardComponent(pressKey, {nullptr}, nullptr, nullptr, nullptr, nullptr, 0, 0, "press", sd,
                       when, none, none, 1, parameters, 0, nullptr, 0, 0, 0);
}

void simnet() {
  Signal p(1, "p");
  Signal q(1, "q");
  Signal w(1, "w");
  Signal press(1, "press");
  Pulser(SD("1a"), p, 'p', 0, Zero);
  Pulser(SD("2a"), q, 'q', 20, Zero);
  PowerOn(SD("3a"), w, 0, Zero);
  PowerOn(SD("4a"), press, 50, Zero);
  KeyPress(SD("5a"), press, 'p');
  KeyPress(SD("6a"), press, 'q');
  Probe(SD("1b"), p, "", 0, nullptr);
  Probe(SD("2b"), q, "", 0, nullptr);
  Probe(SD("3b"), w, "", 0, nullptr);
  Probe(SD("4b"), press, "", 0, nullptr);
}
