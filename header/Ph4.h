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
// starts in the pool of all lists.
struct SignalFanout {
  static constexpr int mostInPlace = 3;
  int count;
  int inPlace[mostInPlace]; // the components, or in inPlace[0] the start in the pool
};

// What a run did, counted at a cost of a few instructions per pass: printed
// after the run with -p 0 1.
struct RunStatistics {
  unsigned long long eventsApplied; // queued changes that changed a level
  unsigned long long evaluations;   // components evaluated in passes
  unsigned long long passes;
  double secondsSimulating; // in the passes, from the first to the last
};

struct ComponentWiring;

// The gates the run loop evaluates in place, known by their callbacks.
enum class GateKind : unsigned char {
  none,
  andGate,
  orGate,
  nand,
  nor,
  xorGate,
  xnor,
  notGate,
  dff
};

class PhaseFour {
public:
  unsigned long time;    // current simulation time
  EventQueue eventQueue; // pending events
  RunStatistics statistics;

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
  // Evaluates component c as a pass does: a common gate in place by its
  // kind, any other component through its callbacks.
  void evaluate(int c);

  // Marks component c for evaluation in the next pass.
  void activate(int c) { activations.mark(c); }
  bool isActivated(int c) const { return activations.isMarked(c); }

private:
  TableArena tables; // the arrays below that the engine owns
  // A bit per component: the marks stay in the cache even for a large
  // circuit.
  ActivationSet activations;
  SignalFanout *fanouts; // per signal
  const int *fanoutPool; // phaseThree's activation lists, one after another
  bool listAhead;        // the wiring outgrows the cache: a pass lists its components first
  bool fetchAhead;       // the tables outgrow the caches: evaluation fetches levels ahead
  void activateFanout(const SignalFanout &f);
  const int *componentsOn(const SignalFanout &f) const;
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
  SignalValue *scheduledLevels;  // phaseThree->scheduledSignals
  unsigned long *scheduledTimes; // phaseThree->scheduledTimes
  unsigned long *whenScheduled;  // phaseThree->whenScheduled
  void scheduleTransition(int signalSerialNumber, SignalValue newSignalValue, long long quickTime,
                          long long lazyTime);
  // The same for the delays of the components evaluated in place, which are
  // never negative.
  void scheduleGateTransition(int signalSerialNumber, SignalValue newSignalValue,
                              unsigned quickTime, unsigned lazyTime);
  void scheduleSteps(int signalSerialNumber, SignalValue newSignalValue, unsigned long quickAt,
                     unsigned long lazyAt);
  void prepareRun();
  void runPasses();
  void restart();
  void evaluateActivated();
  void evaluateFetchingLevels(const int *activatedList, int n);
  // Per callback pair (ComponentWiring::callbacks), the gate the run loop
  // evaluates in place, or none. The wiring of every such component holds
  // its counts.
  GateKind gateOfPair[256];
  const ComponentWiring *wiring;    // phaseTwo->wiring
  const SignalValue *presentLevels; // phaseThree->currentSignals
  void evaluateByCallbacks(int c);
  void evaluateInPass(int c);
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
