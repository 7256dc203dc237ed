// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The run loop.
//
// A pass evaluates the activated components in increasing index order, then
// advances time to the earliest queued event and applies every event of that
// time; a level change activates the components on the signal's activation
// list for the next pass. Activated components are kept in a list beside their
// marks, so a pass costs what was activated, not the size of the circuit.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "FandCOp.h"
#include "GateLogic.h"
#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Ph5.h"
#include "RunWatch.h"
#include "Transit.h"
#include "WebView.h"
#include "cmdLine.h"
#include "msiRT.h"
#include "ssiRT.h"

namespace kirvan {

namespace {

bool windowOpen() {
  return phaseFive->windexPointer->display != nullptr;
}

// A window or the web view's page: the user can still act on the run.
bool userCanAct() {
  return windowOpen() || webViewOpen();
}

void drawTimeLine() {
  phaseFive->windexPointer->drawTimeAndQueue(phaseFour->time, phaseFour->eventQueue.getLength(),
                                             stallLevel);
}

// With a window the user watches the console while the circuit runs, so
// what the circuit printed goes out whenever the window is looked at.
void handleWindowEvents() {
  if (!userCanAct())
    return;
  flushConsole();
  while (anyWindowEvents())
    ;
}

// Nothing can happen until the user acts: let the console catch up and give
// the processor a rest before looking at the window again.
void idle() {
  flushConsole();
  msWait();
}

// Without a window only the panes' console lines of the first picture show.
void drawFirstPicture() {
  if (!windowOpen()) {
    phaseFive->drawPanes();
    return;
  }
  phaseFive->drawSchematic();
  phaseFive->superProbeCollect = 0;
  if (phaseFive->interconnectFlag)
    phaseFive->connect();
  phaseFive->drawPanes();
  if (phaseFive->superProbeSelect)
    phaseFive->displaySuperProbes();
  phaseFive->windexPointer->drawSubWindow();
}

void triggerInputCallbacks() {
  for (int c = 0; c < phaseTwo->numberOfComponents; c++)
    if (phaseTwo->xEventTriggered[c])
      phaseTwo->xEventTriggered[c](c);
}

// The start of a run and every restart.
void startFromTimeZero(PhaseFour &engine) {
  engine.runInitialize();
  triggerInputCallbacks();
  if (runHooks.runStarted)
    runHooks.runStarted();
}

bool scriptedInputPending() {
  return runHooks.inputPending && runHooks.inputPending();
}

double peakMegabytes() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

bool statisticsAsked() {
  return profRunTimeFlag[0] == 1;
}

void reportStatistics(const RunStatistics &r) {
  const double nsPerEvent = r.eventsApplied > 0 ? r.secondsSimulating * 1e9 / r.eventsApplied : 0;
  char line[256];
  snprintf(line, sizeof line,
           "statistics: %llu events applied, %llu evaluations, %llu passes, %.3f s simulating, "
           "%.1f ns per event, %.1f MB peak memory\n",
           r.eventsApplied, r.evaluations, r.passes, r.secondsSimulating, nsPerEvent,
           peakMegabytes());
  std::cerr << line;
}

} // namespace

RunHooks runHooks = {nullptr, nullptr, nullptr, nullptr};

void PhaseFour::runInitialize() {
  eventQueue.clear();
  time = 0;
  for (int s = 0; s < phaseTwo->numberOfSignals; s++) {
    const SignalValue start =
        phaseTwo->constSignals[s] ? phaseTwo->signalInitializations[s] : UNINITIALIZED;
    phaseThree->currentSignals[s] = phaseThree->scheduledSignals[s] = start;
    phaseThree->scheduledTimes[s] = phaseThree->whenScheduled[s] = 0;
  }
  std::fill(phaseTwo->state, phaseTwo->state + phaseTwo->numberOfComponents, 0);
  for (Settling &flipFlop : settling)
    if (flipFlop == Settling::unsettled)
      flipFlop = Settling::settled;
  unsettledFlipFlops = 0;
  activations.markAll();
}

void PhaseFour::prepareRun() {
  for (const char *ch = FunctionKeyString; *ch; ch++)
    FunctionKeyOperate(*ch - '0');
  for (const char *ch = CursorKeyString; *ch; ch++)
    CursorKeyOperate(*ch - '0');
  SchematicCell root;
  phaseFive->componentTiling(&root);
  drawFirstPicture();
  startFromTimeZero(*this);
}

void PhaseFour::restart() {
  startFromTimeZero(*this);
  reStart = 0;
}

// The gates of two inputs and NOT, the bulk of a gate-level circuit, are
// looked up by kind and input levels: in a netlist whose kinds follow no
// pattern, a jump by kind is mispredicted on most evaluations, a look-up
// never. The table is filled from the gates' own logic (GateLogic.h).
namespace {

const int kindsLookedUp = static_cast<int>(GateKind::notGate) + 1;
const int levelCount = ONE + 1;

// 175 bytes, a row of levelPairs cells per kind (GateInPass::row): a table
// with rows of eight, indexed by shifts, took fewer instructions but more
// time.
struct TwoInputTable {
  unsigned char out[kindsLookedUp * levelPairs];
};

// NOT reads its one input as a, and as b too.
SignalValue lookedUpLevel(GateKind kind, SignalValue a, SignalValue b) {
  const SignalValue levels[] = {a, b};
  const int pins[] = {0, 1};
  switch (kind) {
  case GateKind::and2:
    return logic::lowestOf(levels, pins, 2);
  case GateKind::or2:
    return logic::highestOf(levels, pins, 2);
  case GateKind::nand2:
    return logic::gateNot(logic::lowestOf(levels, pins, 2));
  case GateKind::nor2:
    return logic::gateNot(logic::highestOf(levels, pins, 2));
  case GateKind::xor2:
    return logic::parityOf(levels, pins, 2);
  case GateKind::xnor2:
    return logic::gateNot(logic::parityOf(levels, pins, 2));
  default:
    return logic::gateNot(a);
  }
}

TwoInputTable makeTwoInputTable() {
  static_assert(static_cast<int>(GateKind::and2) == 0 && static_cast<int>(GateKind::notGate) == 6,
                "the looked-up kinds are and2 to xnor2 and NOT, first and in a row");
  static_assert(kindsLookedUp * levelPairs <= 255, "a row starts within a byte");
  TwoInputTable table = {};
  for (int k = 0; k < kindsLookedUp; k++)
    for (int a = ZERO; a <= ONE; a++)
      for (int b = ZERO; b <= ONE; b++)
        table.out[k * levelPairs + a * levelCount + b] = static_cast<unsigned char>(lookedUpLevel(
            static_cast<GateKind>(k), static_cast<SignalValue>(a), static_cast<SignalValue>(b)));
  return table;
}

const TwoInputTable twoInputTable = makeTwoInputTable();

} // namespace

// A gate's request, dropped when its level is the one already scheduled.
__attribute__((always_inline)) inline void PhaseFour::requestGateLevel(int out, SignalValue next) {
  if (next != scheduledLevels[out])
    scheduleGateTransition(out, next, ssi::quickTime, ssi::lazyTime);
}

// A looked-up gate's request is noted without a branch and scheduled with
// the others of its run of looked-up gates: whether a gate's level changes
// follows no pattern the processor could predict, and a branch dropping the
// requests for the level already scheduled was mispredicted on a good part
// of the evaluations. A request for that level is written past the last one
// and left there. The run ends before a component of another kind is
// evaluated, which may drive or read any signal's schedule, and with the
// pass; meanwhile nothing else schedules the gates' outputs, which no other
// component drives.
//
// Where the next request goes is the loop's own, not a field: a store of a
// request may alias the engine's fields.
__attribute__((always_inline)) inline QueuedChange *
PhaseFour::noteGateRequest(int out, SignalValue next, QueuedChange *noted) {
  *noted = {out, next};
  return noted + (next != scheduledLevels[out]);
}

// Schedules the requests noted up to notedEnd and returns where the next
// one goes. The tables are read once: a store to the queue may alias any
// pointer of the engine.
QueuedChange *PhaseFour::scheduleNotedRequests(QueuedChange *notedEnd) {
  const QueuedChange *requests = notedRequests;
  const int noted = static_cast<int>(notedEnd - requests);
  const unsigned long now = time;
  const unsigned long quickAt = now + ssi::quickTime, lazyAt = now + ssi::lazyTime;
  SignalValue *levels = scheduledLevels;
  unsigned long *times = scheduledTimes, *queuedAt = whenScheduled;
  for (int k = 0; k < noted; k++) {
    const int s = requests[k].signalSerialNumber;
    scheduleGateSteps(s, requests[k].sigValue, {levels[s], times[s], queuedAt[s]}, now, quickAt,
                      lazyAt);
  }
  return notedRequests;
}

// The gates evaluated in place compute what their callbacks compute
// (GateLogic.h), without a call through a pointer; the looked-up ones note
// their requests, the others schedule theirs in one inlined step after the
// noted ones. Inlined into the loops of the pass, which g++ would not do for
// a function this long by itself.
__attribute__((always_inline)) inline QueuedChange *PhaseFour::evaluateInPass(int c,
                                                                              QueuedChange *noted) {
  const SignalValue *levels = presentLevels;
  const GateInPass &gate = inPass[c];
  const GateKind kind = gate.kind;
  if (static_cast<int>(kind) < kindsLookedUp) {
    const int cell = gate.row + levels[gate.in[0]] * levelCount + levels[gate.in[1]];
    return noteGateRequest(gate.out, static_cast<SignalValue>(twoInputTable.out[cell]), noted);
  }
  if (noted != notedRequests)
    noted = scheduleNotedRequests(noted);
  const int *pins = wiring[c].pins;
  SignalValue next;
  if (kind == GateKind::dff) {
    int &state = phaseTwo->state[c];
    if (__builtin_expect(state == 0 || unsettledFlipFlops != 0, 0))
      noteFlipFlopEvaluation(c, state == 0);
    // Its output follows its four data inputs; it schedules with its own
    // delays, here, so that the gates' delays stay constants below.
    const int q = pins[4];
    if (logic::dffStep(state, levels, pins, next) && next != scheduledLevels[q])
      scheduleGateTransition(q, next, msi::quickTime, msi::lazyTime);
    return noted;
  }
  int n; // inputs, before the output
  switch (kind) {
  case GateKind::andGate:
    n = wiring[c].dataCount;
    next = logic::lowestOf(levels, pins, n);
    break;
  case GateKind::orGate:
    n = wiring[c].dataCount;
    next = logic::highestOf(levels, pins, n);
    break;
  case GateKind::nand:
    n = wiring[c].dataCount;
    next = logic::gateNot(logic::lowestOf(levels, pins, n));
    break;
  case GateKind::nor:
    n = wiring[c].dataCount;
    next = logic::gateNot(logic::highestOf(levels, pins, n));
    break;
  case GateKind::xorGate:
    n = wiring[c].dataCount;
    next = logic::parityOf(levels, pins, n);
    break;
  case GateKind::xnor:
    n = wiring[c].dataCount;
    next = logic::gateNot(logic::parityOf(levels, pins, n));
    break;
  case GateKind::none:
    evaluateByCallbacks(c);
    return noted;
  default:
    __builtin_unreachable(); // the looked-up kinds and the flip-flop are taken above
  }
  // Every gate above has one output, right after its data inputs.
  requestGateLevel(pins[n], next);
  return noted;
}

// A flip-flop's first evaluation of a run leaves it unsettled, its next
// one settles it (SignalFanout).
void PhaseFour::noteFlipFlopEvaluation(int c, bool first) {
  if (settling.empty() || settling[c] == Settling::never)
    return;
  const Settling now = first ? Settling::unsettled : Settling::settled;
  if (settling[c] != now)
    unsettledFlipFlops += first ? 1 : -1;
  settling[c] = now;
}

void PhaseFour::evaluateByCallbacks(int c) {
  const CallbackPair calls = phaseTwo->callbacksOf(c);
  if (calls.logicEvaluate)
    calls.logicEvaluate(c);
  if (calls.drawDynamic && phaseFive->isShown(c))
    calls.drawDynamic(c);
}

void PhaseFour::evaluate(int c) {
  eventQueue.startFrom(time);
  scheduleNotedRequests(evaluateInPass(c, notedRequests));
}

// Evaluation walks the sorted list with the record of the component some
// entries ahead fetched: at a million components it comes from memory. In a
// large circuit the first two levels a component reads and the scheduling
// entries of its first output are fetched too, nearer ahead, with the
// wiring of a component that is not looked up. The prefetches are
// written in the loop itself: g++ drops the calls of a function that only
// prefetches. How far ahead follows from a memory access's latency over an
// evaluation's time: at a million components 64 and 32 entries took a tenth
// off the time per event where 32 and 8 had been chosen for evaluations
// that took longer. The noted requests are scheduled every few dozen, while
// the entries fetched for them are still in the cache.
const int recordsAhead = 64;
const int levelsAhead = 32;
const int mostNotedAhead = 32;

void PhaseFour::evaluateFetchingLevels(const int *activatedList, int n) {
  QueuedChange *noted = notedRequests;
  for (int k = 0; k < n; k++) {
    if (k + recordsAhead < n)
      __builtin_prefetch(&inPass[activatedList[k + recordsAhead]]);
    if (k + levelsAhead < n) {
      const int c = activatedList[k + levelsAhead];
      const GateInPass &gate = inPass[c];
      const bool lookedUp = static_cast<int>(gate.kind) < kindsLookedUp;
      __builtin_prefetch(lookedUp ? static_cast<const void *>(&gate) : &wiring[c]);
      __builtin_prefetch(&presentLevels[gate.in[0]]);
      __builtin_prefetch(&presentLevels[gate.in[1]]);
      __builtin_prefetch(&scheduledLevels[gate.out]);
      __builtin_prefetch(&scheduledTimes[gate.out]);
      __builtin_prefetch(&whenScheduled[gate.out], 1);
    }
    noted = evaluateInPass(activatedList[k], noted);
    if (noted - notedRequests >= mostNotedAhead)
      noted = scheduleNotedRequests(noted);
  }
  scheduleNotedRequests(noted);
}

// Without statistics to print the pass does not count its evaluations, so
// that counting costs nothing then.
template <bool counted> __attribute__((always_inline)) inline void PhaseFour::evaluateMarked() {
  QueuedChange *noted = notedRequests;
  const auto evaluate = [ this, &noted ](int c) __attribute__((always_inline)) {
    noted = evaluateInPass(c, noted);
  };
  const int evaluated =
      scanning ? activations.takeMarked<false>(evaluate) : activations.takeMarked<true>(evaluate);
  scheduleNotedRequests(noted);
  if (counted)
    statistics.evaluations += evaluated;
}

// A small circuit's pass evaluates as it finds the marks; a larger one
// lists them first, to fetch the records and levels it will read ahead.
// The marked evaluation is inlined here, and applyNextEvents into the run
// loop: a small circuit's pass applies a handful of events, and the frames
// of the calls cost about as much as one of them. (Inlining this too took
// fewer instructions at 1,000 components and more time at a million.)
void PhaseFour::evaluateActivated() {
  if (activations.isEmpty())
    return;                   // a pass whose events changed no level reads no bits
  eventQueue.startFrom(time); // the gates' requests then lie within its window
  if (!listAhead) {
    if (statisticsAsked())
      evaluateMarked<true>();
    else
      evaluateMarked<false>();
    return;
  }
  const int n = activations.list();
  statistics.evaluations += n;
  const int *activatedList = activations.members();
  if (fetchAhead) {
    evaluateFetchingLevels(activatedList, n);
    return;
  }
  QueuedChange *noted = notedRequests;
  for (int k = 0; k < n; k++) {
    if (k + recordsAhead < n)
      __builtin_prefetch(&inPass[activatedList[k + recordsAhead]]);
    noted = evaluateInPass(activatedList[k], noted);
  }
  scheduleNotedRequests(noted);
}

void PhaseFour::clearActivations() {
  activations.clear();
}

// Marks the components that a change of signal s to level v activates.
// While every flip-flop is settled, only those that the change can concern
// (SignalFanout); otherwise the signal's whole list.
template <bool allSettled, bool summarized>
__attribute__((always_inline)) inline void
PhaseFour::activateFanout(ActivationSet::Marking &marking, const FanoutTables &t, int s,
                          SignalValue v) {
  if (!allSettled) {
    activations.markEach<summarized>(marking, t.wholeLists[s], t.wholeLengths[s]);
    return;
  }
  const SignalFanout &f = t.fanouts[s];
  const unsigned first = f.entries[0];
  if (__builtin_expect(!(first & SignalFanout::inPool), 1)) { // in place, as most lists are
    activations.markThreeBytes<summarized>(marking, f.entries);
    return;
  }
  activations.markEachByte<summarized>(marking, &t.pool[first & ~SignalFanout::inPool],
                                       static_cast<int>(f.entries[logic::isDefinite(v) ? 1 : 2]));
}

// The changes of one run: a change to the level a signal already has is
// no event. Returns how many changes were events.
template <bool watched, bool allSettled, bool summarized>
__attribute__((always_inline)) inline int
PhaseFour::applyRun(ActivationSet::Marking &marking, const FanoutTables &tables,
                    const QueuedChange *run, int n, SignalValue *levels) {
  int applied = n; // nearly every change is an event
  for (int i = 0; i < n; i++) {
    const int s = run[i].signalSerialNumber;
    const SignalValue v = run[i].sigValue;
    if (__builtin_expect(v == levels[s], 0)) {
      applied--;
      continue;
    }
    levels[s] = v;
    if (watched)
      runHooks.levelApplied(s, v);
    activateFanout<allSettled, summarized>(marking, tables, s, v);
  }
  return applied;
}

// The runs of the time taken, in a large circuit the levels and activation
// lists of a run's signals fetched first, so that the loads overlap instead
// of following one by one.
template <bool watched, bool allSettled, bool summarized>
void PhaseFour::applyDueRuns(SignalValue *levels) {
  // Taken before the first mark, which may alias any pointer of the engine.
  ActivationSet::Marking marking = activations.startMarking();
  const FanoutTables tables = {fanouts, fanoutPool.get(), wholeLists, wholeLengths};
  const bool fetchFirst = listAhead;
  unsigned long applied = 0;
  int n;
  while (const QueuedChange *run = eventQueue.nextDueRun(n)) {
    for (int i = 0; fetchFirst && i < n; i++) {
      const int s = run[i].signalSerialNumber;
      __builtin_prefetch(&levels[s]);
      __builtin_prefetch(&tables.fanouts[s]);
    }
    applied += applyRun<watched, allSettled, summarized>(marking, tables, run, n, levels);
  }
  activations.endMarking(marking);
  statistics.eventsApplied += applied;
}

// The events of one time are applied in the order in which they were
// queued, so of one signal's events at that time the one queued last decides,
// as the scheduler assumed when it judged later requests. Only the common
// case, every flip-flop settled and no hook, marks without the summary; the
// others keep it, which a pass that reads every word does not need but does
// not mind.
__attribute__((always_inline)) inline void PhaseFour::applyNextEvents() {
  if (eventQueue.isEmpty())
    return;
  time = eventQueue.takeEarliest();
  SignalValue *levels = phaseThree->currentSignals;
  // Reading every word of marks costs a few instructions for every two
  // words, the summary bits a few for every component marked: a time with
  // at least half as many changes as words (each marks two or three
  // components) has its marks found by reading every word. The pass still
  // costs what was activated.
  scanning = !listAhead && 2L * eventQueue.takenCount() >= activations.wordCount();
  const bool allSettled = unsettledFlipFlops == 0 && fanoutsFormed;
  if (runHooks.levelApplied)
    allSettled ? applyDueRuns<true, true, true>(levels) : applyDueRuns<true, false, true>(levels);
  else if (!allSettled)
    applyDueRuns<false, false, true>(levels);
  else if (scanning)
    applyDueRuns<false, true, false>(levels);
  else
    applyDueRuns<false, true, true>(levels);
}

// Every event up to the present has been applied: a signal with nothing
// pending has the level last scheduled for it.
bool PhaseFour::signalsSettled() const {
  for (int s = 0; s < phaseTwo->numberOfSignals; s++)
    if (phaseThree->scheduledTimes[s] <= time &&
        phaseThree->currentSignals[s] != phaseThree->scheduledSignals[s])
      return false;
  return true;
}

void PhaseFour::stall() {
  for (long wait = 0; wait < (1L << std::min(stallLevel, 30)); wait++) {
    msWait();
    while (anyWindowEvents())
      if (displayTimeFlag)
        drawTimeLine();
    if (done || reStart)
      break;
  }
}

void PhaseFour::run() {
  prepareRun();
  const auto start = std::chrono::steady_clock::now();
  runPasses();
  const std::chrono::duration<double> simulating = std::chrono::steady_clock::now() - start;
  statistics.secondsSimulating = simulating.count();
  if (statisticsAsked())
    reportStatistics(statistics);
}

void PhaseFour::runPasses() {
  done = phaseTwo->numberOfComponents == 0;
  int checkEventCountDown = 1;
  while (!done) {
    watchPass();
    if (stopTime != 0 && time > stopTime)
      return;
    if (haltFlag) {
      // Without a window nothing could ever resume the run.
      if (!userCanAct())
        return;
      // The queue as the halted pass left it, as a repaint shows it too.
      if (displayTimeFlag)
        drawTimeLine();
      handleWindowEvents();
      idle();
      continue;
    }
    if (reStart)
      restart();
    if (displayTimeFlag)
      drawTimeLine();
    statistics.passes++;
    evaluateActivated();
    if (phaseFive->superProbeSelect)
      phaseFive->displaySuperProbes();
    clearActivations();
    if (runHooks.beforeAdvance)
      runHooks.beforeAdvance();
    if (checkEventCountDown-- <= 0) {
      checkEventCountDown = 1;
      handleWindowEvents();
    }
    // A restart, halt or end, scripted or typed, acts at the present time,
    // before the events ahead: a halted window shows the levels of the time
    // it shows, and a repaint shows the same.
    if (done || reStart || haltFlag)
      continue;
    applyNextEvents();
    KIRVAN_ASSERT(signalsSettled());
    if (stallLevel > 0)
      stall();
    const bool quiet =
        eventQueue.isEmpty() && activations.isEmpty() && !reStart && !scriptedInputPending();
    if (quiet) {
      // Without a window no input can arrive: a quiet circuit has finished.
      if (!userCanAct())
        return;
      idle();
    }
  }
}

} // namespace kirvan
