// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The event queue: pending signal changes in time order, the changes of one
// time in the order in which they were queued.
//
// A run has few distinct pending times, nearly all of them a few units ahead
// of the present. The times from the present on, up to `window` units ahead,
// each have a slot of their own in a ring, where their changes are appended
// in runs of fixed size; a bit per slot tells which ones hold changes, so the
// earliest time is found with one bit scan. Queueing a change costs the same
// whatever the size of the circuit or of the queue. Times farther ahead (long
// delays of clocks, pulsers and power-on components) wait in a skew heap that
// keeps the order of additions, and move to their slot as the window reaches
// them, before any change can be queued there directly.
#ifndef KIRVAN_EVENTQUEUE_H
#define KIRVAN_EVENTQUEUE_H

#include <memory>
#include <vector>

#include "Event.h"
#include "SkewHeap.h"

namespace kirvan {

// What a queued event changes.
struct QueuedChange {
  int signalSerialNumber;
  SignalValue sigValue;
};

class EventQueue {
public:
  static constexpr int window = 64;  // slots in the ring, one per time
  static constexpr int runRoom = 64; // changes in one run of a slot
  EventQueue();
  ~EventQueue();

  // Queues a change of the signal to the level at the time, which is not
  // earlier than the time last taken.
  void add(unsigned long time, int signalSerialNumber, SignalValue sigValue) {
    KIRVAN_ASSERT(time >= base || isEmpty());
    if (time - base < window)
      addSoon(time, signalSerialNumber, sigValue);
    else
      addToNewRun(time, signalSerialNumber, sigValue);
  }
  // The same for a time within the window of the time last taken (a pass
  // at that time asking for a gate's delays).
  void addSoon(unsigned long time, int signalSerialNumber, SignalValue sigValue) {
    KIRVAN_ASSERT(time >= base && time - base < window);
    const int i = static_cast<int>(time & slotMask);
    Slot &slot = slots[i];
    if (slot.end != slot.limit) {
      *slot.end++ = {signalSerialNumber, sigValue};
      return;
    }
    addToFreshRun(i, signalSerialNumber, sigValue);
  }
  // Makes time the earliest the queue holds, so that addSoon may be used
  // at that time: a pass may run at a time later than the last taken (input
  // moved time on, never past the earliest change queued), and at an
  // earlier one only when nothing is queued.
  void startFrom(unsigned long time) {
    if (time != base)
      moveBaseTo(time);
  }
  // Nothing pending in the window's slots nor beyond.
  int isEmpty() const { return occupied == 0 && later.isEmpty(); }
  // Counted when asked (a display of the queue), not on every change.
  int getLength() const;
  unsigned long minTime() const; // precondition: not empty
  // Takes the changes of the earliest time out of the queue and returns that
  // time; nextDueRun then gives them. Precondition: not empty.
  unsigned long takeEarliest();
  // How many changes takeEarliest took.
  int takenCount() const { return dueCount; }
  // The changes that takeEarliest took, a run at a time in the order queued:
  // the run's first change and, in count, its length; null once all have
  // been given. A run stays valid until the next call.
  const QueuedChange *nextDueRun(int &count) {
    if (given) {
      release(given);
      given = nullptr;
    }
    if (!due)
      return nullptr;
    given = due;
    due = due->next;
    count = given->count;
    KIRVAN_ASSERT(count > 0 && count <= runRoom);
    return given->changes;
  }
  // Empties the queue and starts again from time zero.
  void clear();

private:
  struct Run {
    Run *next;
    int count; // of a slot's last run: set when the slot is taken
    QueuedChange changes[runRoom];
  };
  // The last run fills from end up to limit; both are null while the slot
  // is empty.
  struct Slot {
    QueuedChange *end, *limit;
    Run *first, *last;
  };
  static constexpr unsigned long slotMask = window - 1;
  unsigned long base;     // the time last taken: the slots hold base to base + window - 1
  unsigned long occupied; // bit i: slot i holds changes
  int dueCount;           // the changes takeEarliest took last
  Slot slots[window];
  SkewHeap later;              // events at base + window or later
  std::vector<Event> arriving; // the events of one time moving from later to their slot
  Run *due;                    // the taken changes not yet given
  Run *given;                  // the run nextDueRun gave last
  Run *freeRuns;
  std::vector<std::unique_ptr<Run[]>> blocks; // every run
  void addToNewRun(unsigned long time, int signalSerialNumber, SignalValue sigValue);
  void addToFreshRun(int slotIndex, int signalSerialNumber, SignalValue sigValue);
  void addRunsThenAdd(int slotIndex, int signalSerialNumber, SignalValue sigValue);
  void release(Run *run) {
    run->next = freeRuns;
    freeRuns = run;
  }
  bool arrivalsDue() const;
  void moveArrivals();
  void moveBaseTo(unsigned long time);
  EventQueue(const EventQueue &) = delete;
  EventQueue &operator=(const EventQueue &) = delete;
};

} // namespace kirvan

#endif
