// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase four: simulation time, the event queue, the transition scheduler and
// the run loop.
//
// Evaluators never write signals: they ask for a level with signalTransition
// (or a variant), which queues one or two future events. The run loop applies
// events in time order and evaluates the components whose inputs changed.
#ifndef KIRVAN_PH4_H
#define KIRVAN_PH4_H

#include <vector>

#include "ActivationSet.h"
#include "Event.h"
#include "EventQueue.h"
#include "Signal.h"
#include "TableArena.h"

namespace kirvan {

// Delays added to the base delay of altSignalTransition.
const int defaultQuickTimeDelta = 4;
const int defaultLazyTimeDelta = 9;

// A signal's activation list as the run loop reads it, four to a cache line:
// a list of up to three components is kept in place, a longer one by where it
// starts in the pool of all lists. A list in place shorter than three repeats
// its last component, so that applying a change marks three components
// without a loop (a mark made twice is one mark).
struct SignalFanout {
  static constexpr int mostInPlace = 3;
  int count;
  int inPlace[mostInPlace]; // the components, or in inPlace[0] the start in the pool
};

class PhaseFour {
public:
  unsigned long time;    // current simulation time
  EventQueue eventQueue; // pending events

  PhaseFour();
  ~PhaseFour();

  // Per-signal scheduling state is updated and the event queued; an event
  // earlier than the signal's last queued one is moved to just after it.
  void recordEventQueueInput(Event ev);
  // Delays are 64 bits wide, so that a circuit's longest delay plus the
  // quick or lazy delta still lies ahead of the present.
  // A request for the level already scheduled, the most common one, is
  // dropped here without a call.
  void signalTransition(int signalSerialNumber, SignalValue newSignalValue, long long quickTime,
                        long long lazyTime) {
    if (newSignalValue != scheduledLevels[signalSerialNumber])
      scheduleTransition(signalSerialNumber, newSignalValue, quickTime, lazyTime);
  }
  void altSignalTransition(int signalSerialNumber, SignalValue newSignalValue, long long deltaTime);
  // Tri-state bus arbitration: a bus driven to ZERO or ONE belongs to the
  // buffer that took it while it floated.
  void tsbSignalTransition(int cind, int signalSerialNumber, SignalValue newSignalValue,
                           long long quickTime, long long lazyTime);

  void runInitialize();
  void run();

  // Marks component c for evaluation in the next pass.
  void activate(int c) {
    activations.mark(c);
    componentsActivatedMark[c] = 1;
  }

private:
  TableArena tables;            // the arrays below that the engine owns
  int *componentsActivatedMark; // phaseThree->componentsActivated
  // The same marks, a bit per component: the test made for every activation
  // stays in the cache even for a large circuit.
  ActivationSet activations;
  SignalFanout *fanouts; // per signal
  const int *fanoutPool; // phaseThree's activation lists, one after another
  bool fetchAhead;       // the tables outgrow the caches: evaluation fetches levels ahead
  void activateFanout(const SignalFanout &f);
  int firstComponentOn(const SignalFanout &f) const; // precondition: f.count > 0
  // Owner of each tri-state bus, kept across restarts; empty until first used.
  std::vector<int> busOwner;
  int &ownerOf(int s);
  // The components that may share each bus, listed on the first release of
  // one: busDrivers[busDriverStart[s]] up to busDriverStart[s + 1].
  std::vector<int> busDriverStart, busDrivers;
  // While the holder of this bus lets it go, the other buffers on it are
  // evaluated, and the first that asks for a definite level takes it.
  struct BusOffer {
    int bus = -1;
    int taker = -1;
    SignalValue level = HIZ;
    long long quickTime = 0, lazyTime = 0;
  } busOffer;
  void listBusDrivers();
  bool handBusOver(int holder, int s);
  unsigned long eventTime(long long delay) const;
  void queueChange(unsigned long t, int s, SignalValue v);
  SignalValue *scheduledLevels; // phaseThree->scheduledSignals
  void scheduleTransition(int signalSerialNumber, SignalValue newSignalValue, long long quickTime,
                          long long lazyTime);
  void prepareRun();
  void restart();
  void evaluateActivated();
  void evaluateFetchingLevels(const int *activatedList, int n);
  void evaluate(int c);
  void clearActivations();
  void applyNextEvents();
  bool signalsSettled() const;
  void pollWindow();
  void stall();
};

extern PhaseFour *phaseFour;

// Run control, changed only on the simulation thread.
extern int done;       // ends the run loop
extern int reStart;    // restart from time zero at the next pass
extern int haltFlag;   // pauses the run
extern int stallLevel; // after every pass, wait up to 2^stallLevel milliseconds

// Companions of the run loop for scripted input and for watching the run
// (options -k, -v, -w). Every entry is null unless an option installs it, and
// the loop then behaves as if the hooks did not exist.
struct RunHooks {
  // After the run's start and after each restart: the levels are initialised
  // and the input callbacks have been called.
  void (*runStarted)();
  // In every pass, after the evaluation, before time advances to the earliest
  // queued event. It may dispatch input and move time forward, never past
  // that event.
  void (*beforeAdvance)();
  // Nonzero while scripted input is still to come: a quiet run without a
  // window goes on.
  int (*inputPending)();
  // An applied event changed the signal's level, at phaseFour->time.
  void (*levelApplied)(int signalSerialNumber, SignalValue level);
};
extern RunHooks runHooks;

// Sleeps one millisecond.
void msWait();

// Console output is buffered (line by line on a terminal): bufferConsole sets
// it up at program start, flushConsole writes out what is pending and reports
// a write error once.
void bufferConsole();
void flushConsole();

} // namespace kirvan

// The names circuits use.
using kirvan::phaseFour;

#endif
