// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The scheduler's entry points: requests for a new level become one or two
// events, by the timing model of Transit.h.
#include <iostream>
#include <vector>

#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Transit.h"

namespace kirvan {

namespace transit {

__attribute__((cold, noinline)) void reportTimeWarp(int s, SignalValue v, unsigned long t) {
  std::cerr << "TIME WARP"
            << "  sigNr = " << s << " sigName = " << phaseTwo->signalNames[s]
            << "\n already sked to become ";
  saySignalValue(phaseThree->scheduledSignals[s]);
  std::cerr << " at time = " << phaseThree->scheduledTimes[s]
            << ", which was queued at time = " << phaseThree->whenScheduled[s] << "\n"
            << "  Now scheduling to become ";
  saySignalValue(v);
  std::cerr << " at time = " << t << ".  Now Queueing-time = " << phaseFour->time << "\n";
}

} // namespace transit

// A bus without an owner belongs to component 0.
int &PhaseFour::ownerOf(int s) {
  if (busOwner.empty())
    busOwner.assign(phaseTwo->numberOfSignals, 0);
  return busOwner[s];
}

// A negative delay (possible only from a circuit's own clock, pulser or
// power-on parameters) never puts an event before the present.
unsigned long PhaseFour::eventTime(long long delay) const {
  return delay < 0 ? time : time + static_cast<unsigned long>(delay);
}

void PhaseFour::recordEventQueueInput(Event ev) {
  queueChange<false>(ev.time, ev.signalSerialNumber, ev.sigValue);
}

// A callback may ask for anything; what is not a level is ignored.
void PhaseFour::scheduleTransition(int signalSerialNumber, SignalValue newSignalValue,
                                   long long quickTime, long long lazyTime) {
  if (!transit::isLevel(scheduledLevels[signalSerialNumber]) || !transit::isLevel(newSignalValue))
    return;
  scheduleSteps(signalSerialNumber, newSignalValue, eventTime(quickTime), eventTime(lazyTime));
}

void PhaseFour::altSignalTransition(int signalSerialNumber, SignalValue newSignalValue,
                                    long long deltaTime) {
  signalTransition(signalSerialNumber, newSignalValue, deltaTime + defaultQuickTimeDelta,
                   deltaTime + defaultLazyTimeDelta);
}

void PhaseFour::listBusDrivers() {
  const int signals = phaseTwo->numberOfSignals;
  busDriverStart.assign(signals + 1, 0);
  auto drives = [](int c) {
    return phaseTwo->outputOverloadable[c] && phaseTwo->logicEvaluate[c] &&
           phaseTwo->numberOfOutputs[c] > 0;
  };
  for (int c = 0; c < phaseTwo->numberOfComponents; c++)
    if (drives(c))
      busDriverStart[phaseTwo->outputs[c][0] + 1]++;
  for (int s = 0; s < signals; s++)
    busDriverStart[s + 1] += busDriverStart[s];
  busDrivers.resize(busDriverStart[signals]);
  std::vector<int> filled(busDriverStart.begin(), busDriverStart.end() - 1);
  for (int c = 0; c < phaseTwo->numberOfComponents; c++)
    if (drives(c))
      busDrivers[filled[phaseTwo->outputs[c][0]]++] = c;
}

// The holder of bus s lets it go: an enabled buffer on it takes the bus
// straight from the holder's level, instead of leaving it floating until
// that buffer's own inputs change.
bool PhaseFour::handBusOver(int holder, int s) {
  if (busDriverStart.empty())
    listBusDrivers();
  busOffer = BusOffer();
  busOffer.bus = s;
  for (int k = busDriverStart[s]; k < busDriverStart[s + 1] && busOffer.taker < 0; k++)
    if (busDrivers[k] != holder)
      phaseTwo->logicEvaluate[busDrivers[k]](busDrivers[k]);
  busOffer.bus = -1;
  if (busOffer.taker < 0)
    return false;
  ownerOf(s) = busOffer.taker;
  signalTransition(s, busOffer.level, busOffer.quickTime, busOffer.lazyTime);
  return true;
}

void PhaseFour::tsbSignalTransition(int cind, int signalSerialNumber, SignalValue newSignalValue,
                                    long long quickTime, long long lazyTime) {
  if (signalSerialNumber == busOffer.bus) {
    if (busOffer.taker < 0 && (newSignalValue == ZERO || newSignalValue == ONE))
      busOffer = {signalSerialNumber, cind, newSignalValue, quickTime, lazyTime};
    return;
  }
  switch (phaseThree->scheduledSignals[signalSerialNumber]) {
  case HIZ:
    ownerOf(signalSerialNumber) = cind;
    break;
  case UNINITIALIZED:
  case XXX:
    break;
  case ZERO:
  case ONE:
    if (ownerOf(signalSerialNumber) == cind) {
      if (newSignalValue == HIZ && handBusOver(cind, signalSerialNumber))
        return;
      break;
    }
    if (newSignalValue == ONE || newSignalValue == ZERO)
      std::cout << "Another Tsb at " << phaseTwo->rcpos[cind] << " is trying to drive it to "
                << (newSignalValue == ONE ? "ONE" : "ZERO") << ", this is not allowed\n";
    return;
  default:
    return;
  }
  signalTransition(signalSerialNumber, newSignalValue, quickTime, lazyTime);
}

} // namespace kirvan
