// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase four: simulation time, the event queue, the transition scheduler and
// the run loop.
//
// Evaluators never write signals: they ask for a level with signalTransition
// (or a variant), which queues one or two future events. The run loop applies
// events in time order and evaluates the components whose inputs changed.
#ifndef KIRVAN_PH4_H
#define KIRVAN_PH4_H

#include <memory>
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

// A signal's activation list as the run loop reads it, four to a cache line.
//
// A D flip-flop evaluated in place whose output has no other driver need not
// be evaluated on every change of its inputs: once it has been evaluated
// with its inputs as they are (it is settled), evaluating it again changes
// nothing until its reset, set or clock changes, and then for the clock only
// when it reaches ZERO or ONE. Its first evaluation of a run leaves it
// unsettled, though (it only starts its output at XXX), and until its next
// one every change of any input matters. So a list holds its components in
// the order: those marked on every change, then flip-flops that the signal
// clocks, then flip-flops that read it as D alone. While every flip-flop is
// settled a change marks the first two parts on ZERO and ONE and the first
// part alone on any other level; while any is not, it marks the whole list.
//
// While any flip-flop is unsettled, a change marks the signal's list in
// phase three. Otherwise the engine's own: a list of up to three
// components marked on every change, none clocked by the signal, is kept in
// place as byte marks (ActivationSet::byteMark, padded with unmarking); any
// other, without the flip-flops that read the signal as D alone, is in the
// engine's pool, from entries[0] without its inPool bit, with entries[1]
// components marked on ZERO and ONE and entries[2] on any other level. A
// byte mark never has that bit, nor has a place in the pool, which holds
// fewer entries than the circuit has pins.
struct alignas(16) SignalFanout {
  static constexpr int mostInPlace = 3;
  static constexpr unsigned inPool = 1u << 31;
  unsigned entries[mostInPlace];
};

// What a run did, counted at a cost of a few instructions per pass: printed
// after the run with -p 0 1.
struct RunStatistics {
  unsigned long long eventsApplied; // queued changes that changed a level
  unsigned long long evaluations;   // components evaluated in passes, counted only with -p 0 1
  unsigned long long passes;
  double secondsSimulating; // in the passes, from the first to the last
};

struct ComponentWiring;

// Rows of the table of two-input gates: one per kind, a cell per pair of levels.
const int levelPairs = (ONE + 1) * (ONE + 1);

// The gates the run loop evaluates in place, known by their callbacks; a
// gate of two inputs, the common case, has a kind of its own. The kinds
// looked up in a table by the run loop come first, up to notGate.
enum class GateKind : unsigned char {
  and2,
  or2,
  nand2,
  nor2,
  xor2,
  xnor2,
  notGate,
  none,
  andGate,
  orGate,
  nand,
  nor,
  xorGate,
  xnor,
  dff
};

// How a pass evaluates a component: by its kind, a gate in place or none
// (its callbacks). The wiring of every gate in place holds its counts; a
// looked-up gate has its pins here too, and its row of the table of
// two-input gates, so that evaluating it reads these 16 bytes alone. A
// looked-up gate's output has no other driver (PhaseFour::noteGateRequest).
struct GateInPass {
  int in[2]; // NOT reads its input twice
  int out;
  unsigned char row;
  GateKind kind;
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
  SignalFanout *fanouts;   // per signal
  int *const *wholeLists;  // phaseThree->activationList
  const int *wholeLengths; // phaseThree->lengthOfActivationList
  // Without its own lists (members beyond byte marks) the engine marks the
  // whole lists always: a settled flip-flop evaluated again changes nothing.
  bool fanoutsFormed;
  std::unique_ptr<unsigned[]> fanoutPool; // byte marks of the lists not kept in place
  // Flip-flops whose first evaluation of the run has not been followed by a
  // second, and per component whether it is such a flip-flop (unsettled),
  // or one that may settle, or neither. Empty when no flip-flop may settle.
  int unsettledFlipFlops;
  enum class Settling : unsigned char { never, settled, unsettled };
  std::vector<Settling> settling;
  std::vector<bool> flipFlopsThatMaySettle() const;
  void formFanouts();
  void noteFlipFlopEvaluation(int c, bool first);
  bool listAhead;  // the records outgrow the cache: a pass lists its components first
  bool fetchAhead; // the tables outgrow the caches: evaluation fetches levels ahead
  // The tables a run of changes reads to mark fan-outs, held by the run.
  struct FanoutTables {
    const SignalFanout *fanouts;
    const unsigned *pool;
    int *const *wholeLists;
    const int *wholeLengths;
  };
  template <bool allSettled, bool summarized>
  void activateFanout(ActivationSet::Marking &marking, const FanoutTables &t, int s, SignalValue v);
  // The marks of the coming pass: made without summary bits, to be found by
  // reading every word, when the time applies many changes.
  bool scanning;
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
  // What queueing a change of a signal updates.
  struct SignalSchedule {
    SignalValue &level;
    unsigned long &lastTime;
    unsigned long &queuedAt;
  };
  SignalSchedule scheduleOf(int s) {
    return {scheduledLevels[s], scheduledTimes[s], whenScheduled[s]};
  }
  template <bool soon>
  void queueChange(unsigned long t, int s, SignalValue v, const SignalSchedule &entries,
                   unsigned long now);
  template <bool soon> void queueChange(unsigned long t, int s, SignalValue v);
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
  void scheduleGateSteps(int signalSerialNumber, SignalValue newSignalValue,
                         const SignalSchedule &entries, unsigned long now, unsigned long quickAt,
                         unsigned long lazyAt);
  void prepareRun();
  void runPasses();
  void restart();
  void evaluateActivated();
  template <bool counted> void evaluateMarked();
  void evaluateFetchingLevels(const int *activatedList, int n);
  const ComponentWiring *wiring; // phaseTwo->wiring
  GateInPass *inPass;            // per component
  void findKinds();
  // The requests of the looked-up gates evaluated since the last component
  // of another kind, in the order evaluated: one per component at most.
  QueuedChange *notedRequests;
  QueuedChange *noteGateRequest(int out, SignalValue next, QueuedChange *noted);
  QueuedChange *scheduleNotedRequests(QueuedChange *notedEnd);
  const SignalValue *presentLevels; // phaseThree->currentSignals
  void evaluateByCallbacks(int c);
  // Given and returns where the next noted request goes.
  QueuedChange *evaluateInPass(int c, QueuedChange *noted);
  void requestGateLevel(int out, SignalValue next);
  void clearActivations();
  void applyNextEvents();
  template <bool watched, bool allSettled, bool summarized> void applyDueRuns(SignalValue *levels);
  template <bool watched, bool allSettled, bool summarized>
  int applyRun(ActivationSet::Marking &marking, const FanoutTables &tables, const QueuedChange *run,
               int n, SignalValue *levels);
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
