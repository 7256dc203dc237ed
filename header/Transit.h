// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The timing model's table and the scheduler's steps, inline: the run loop
// schedules the gates it evaluates in place through them without a call, and
// the scheduler's entry points (Transit.cpp) through the same code.
//
// A change between ZERO and ONE passes through XXX at the quick time and takes
// the new level at the lazy time; a release to HIZ happens at the lazy time.
// A request is judged against the level last scheduled for the signal, not
// its present level, and a signal's events are never queued out of order.
#ifndef KIRVAN_TRANSIT_H
#define KIRVAN_TRANSIT_H

#include "GateLogic.h"
#include "KirvanAssert.h"
#include "Ph2.h"
#include "Ph4.h"

namespace kirvan {

namespace transit {

enum When { none, quick, lazy };

struct Step {
  SignalValue level;
  When when;
};

struct Transition {
  Step first, second;
};

constexpr Step no = {ZERO, none};

// [old scheduled level][requested level]. The rules: a level already
// scheduled needs nothing; a change between definite levels, or to one from
// UNINITIALIZED or HIZ, shows XXX at the quick time and the level at the lazy
// time; a net already in doubt (XXX) takes its definite level at the lazy time
// alone; a request for XXX shows it at the quick time; a release to HIZ
// happens at the lazy time. The cells marked "odd"
// follow no rule of these; runs have always been timed by them (probe lines,
// golden files and the benchmark's checksums follow from them), so each says
// why it is what it is.
constexpr Transition transitionTable[5][5] = {
    // old ZERO
    {{no, no},
     {{HIZ, lazy}, no}, // odd: no component can unmake a level, so this is read as a release
     {{XXX, quick}, no},
     {{HIZ, lazy}, no},
     {{XXX, quick}, {ONE, lazy}}},
    // old UNINITIALIZED
    {{{XXX, quick}, {ZERO, lazy}},
     {no, no},
     {{XXX, quick}, no},
     {{HIZ, lazy}, no},
     {{XXX, quick}, {ONE, lazy}}},
    // old XXX
    {{{ZERO, lazy}, no},
     {{HIZ, lazy}, no}, // odd: read as a release, as from ZERO
     {no, no},
     {{HIZ, lazy}, no},
     {{ONE, lazy}, no}},
    // old HIZ
    {{{XXX, quick}, {ZERO, lazy}},
     {{XXX, quick}, no}, // odd: a floating net driven by an unknown becomes unknown, not released
     {{XXX, quick}, no},
     {no, no},
     {{XXX, quick}, {ONE, lazy}}},
    // old ONE
    {{{XXX, quick}, {ZERO, lazy}},
     {{UNINITIALIZED, lazy}, no}, // odd: not ZERO's mirror, the one cell that unmakes a level
     {{XXX, lazy}, no},           // odd: not ZERO's mirror, the doubt comes at the lazy time
     {{HIZ, lazy}, no},
     {no, no}},
};

inline bool isLevel(int v) {
  return v >= ZERO && v <= ONE;
}

inline unsigned long timeOf(const Step &step, unsigned long quickAt, unsigned long lazyAt) {
  return step.when == quick ? quickAt : lazyAt;
}

// Says that a request came before the signal's last queued event.
void reportTimeWarp(int s, SignalValue v, unsigned long t);

} // namespace transit

// A request within the queue's window of the present (soon) needs no test
// of how far ahead it lies, unless it has to move behind the signal's last
// event. The signal's entries and the present are found once for every
// step of a request: a store to an entry may alias the engine's own fields.
template <bool soon>
__attribute__((always_inline)) inline void
PhaseFour::queueChange(unsigned long t, int s, SignalValue v, const SignalSchedule &entries,
                       unsigned long now) {
  KIRVAN_ASSERT(s >= 0 && s < phaseTwo->numberOfSignals);
  bool near = soon;
  if (__builtin_expect(t < entries.lastTime, 0)) {
    if (v != UNINITIALIZED && v != XXX)
      transit::reportTimeWarp(s, v, t);
    t = entries.lastTime + 1;
    near = false;
  }
  entries.level = v;
  entries.lastTime = t;
  entries.queuedAt = now;
  if (near)
    eventQueue.addSoon(t, s, v);
  else
    eventQueue.add(t, s, v);
}

template <bool soon>
__attribute__((always_inline)) inline void PhaseFour::queueChange(unsigned long t, int s,
                                                                  SignalValue v) {
  queueChange<soon>(t, s, v, scheduleOf(s), time);
}

// A request for a level that differs from the one already scheduled, with
// the times of its quick and lazy steps. Both levels are levels.
__attribute__((always_inline)) inline void PhaseFour::scheduleSteps(int signalSerialNumber,
                                                                    SignalValue newSignalValue,
                                                                    unsigned long quickAt,
                                                                    unsigned long lazyAt) {
  using namespace transit;
  const Transition &cell = transitionTable[scheduledLevels[signalSerialNumber]][newSignalValue];
  if (cell.first.when == none)
    return; // then the second is none too
  queueChange<false>(timeOf(cell.first, quickAt, lazyAt), signalSerialNumber, cell.first.level);
  if (cell.second.when != none)
    queueChange<false>(timeOf(cell.second, quickAt, lazyAt), signalSerialNumber, cell.second.level);
}

namespace transit {

// The steps of the table's cells for a gate's requests (ZERO, ONE or XXX,
// never the level already scheduled), written as the branches that
// scheduleGateTransition takes: fewer instructions than a look-up.
constexpr Transition gateSteps(SignalValue old, SignalValue requested) {
  if (requested == XXX)
    return {{XXX, old == ONE ? lazy : quick}, no};
  if (old == XXX)
    return {{requested, lazy}, no};
  return {{XXX, quick}, {requested, lazy}};
}

constexpr bool sameSteps(const Step &a, const Step &b) {
  return a.when == b.when && (a.when == none || a.level == b.level);
}

constexpr bool gateStepsFollowTheTable() {
  for (const SignalValue requested : {ZERO, XXX, ONE})
    for (int old = ZERO; old <= ONE; old++) {
      if (old == requested)
        continue;
      const Transition steps = gateSteps(static_cast<SignalValue>(old), requested);
      const Transition &cell = transitionTable[old][requested];
      if (!sameSteps(steps.first, cell.first) || !sameSteps(steps.second, cell.second))
        return false;
    }
  return true;
}
static_assert(gateStepsFollowTheTable(), "scheduleGateTransition takes the table's steps");

} // namespace transit

// The kinds evaluated in place compute levels from levels, with delays that
// are never negative. A flip-flop may pass on UNINITIALIZED or HIZ from its
// D input: those take the table.
__attribute__((always_inline)) inline void
PhaseFour::scheduleGateTransition(int signalSerialNumber, SignalValue newSignalValue,
                                  unsigned quickTime, unsigned lazyTime) {
  const unsigned long now = time;
  scheduleGateSteps(signalSerialNumber, newSignalValue, scheduleOf(signalSerialNumber), now,
                    now + quickTime, now + lazyTime);
}

// The same with the signal's entries, the present and the step times given:
// requests made together find them once, since a store to the queue or to a
// signal's times may alias the engine's fields.
__attribute__((always_inline)) inline void
PhaseFour::scheduleGateSteps(int signalSerialNumber, SignalValue newSignalValue,
                             const SignalSchedule &entries, unsigned long now,
                             unsigned long quickAt, unsigned long lazyAt) {
  const SignalValue old = entries.level;
  KIRVAN_ASSERT(transit::isLevel(old) && transit::isLevel(newSignalValue) && old != newSignalValue);
  if (newSignalValue == XXX) {
    queueChange<true>(old == ONE ? lazyAt : quickAt, signalSerialNumber, XXX, entries, now);
  } else if (logic::isDefinite(newSignalValue)) {
    KIRVAN_ASSERT(quickAt <= lazyAt);
    if (old != XXX && __builtin_expect(quickAt >= entries.lastTime, 1)) {
      // Neither step goes back in time: the signal's entries take the
      // second's values at once.
      entries.level = newSignalValue;
      entries.lastTime = lazyAt;
      entries.queuedAt = now;
      eventQueue.addSoon(quickAt, signalSerialNumber, XXX);
      eventQueue.addSoon(lazyAt, signalSerialNumber, newSignalValue);
      return;
    }
    if (old != XXX)
      queueChange<true>(quickAt, signalSerialNumber, XXX, entries, now);
    queueChange<true>(lazyAt, signalSerialNumber, newSignalValue, entries, now);
  } else {
    scheduleSteps(signalSerialNumber, newSignalValue, quickAt, lazyAt);
  }
}

} // namespace kirvan

#endif
