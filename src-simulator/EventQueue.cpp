// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The event queue: a ring of slots, one per time, for the times just ahead,
// and a skew heap for the times beyond.
#include "EventQueue.h"

namespace kirvan {

namespace {

// Runs are made this many at a time; they are reused, never freed, until the
// queue goes.
const int runsPerBlock = 256;

// The slot of a time, counted from the slot of the base time.
int distanceInRing(unsigned long occupied, unsigned long base) {
  const int shift = static_cast<int>(base & (EventQueue::window - 1));
  const unsigned long rotated =
      shift ? occupied >> shift | occupied << (EventQueue::window - shift) : occupied;
  return __builtin_ctzl(rotated);
}

} // namespace

static_assert(EventQueue::window == 64, "one bit per slot in a word");

EventQueue::EventQueue()
    : base(0), occupied(0), dueCount(0), slots(), due(nullptr), given(nullptr), freeRuns(nullptr) {}

EventQueue::~EventQueue() = default;

// Runs are taken from the free list; a change that finds it empty makes
// more first, out of line, so that the common path needs no stack frame.
__attribute__((noinline)) void EventQueue::addRunsThenAdd(int slotIndex, int signalSerialNumber,
                                                          SignalValue sigValue) {
  blocks.emplace_back(new Run[runsPerBlock]);
  for (int i = 0; i < runsPerBlock; i++)
    release(&blocks.back()[i]);
  addToFreshRun(slotIndex, signalSerialNumber, sigValue);
}

// The slot's last run is full, or it has none: the change starts a run.
void EventQueue::addToFreshRun(int slotIndex, int signalSerialNumber, SignalValue sigValue) {
  Run *fresh = freeRuns;
  if (!fresh)
    return addRunsThenAdd(slotIndex, signalSerialNumber, sigValue);
  freeRuns = fresh->next;
  fresh->next = nullptr;
  fresh->count = 0;
  Slot &slot = slots[slotIndex];
  if (slot.last)
    slot.last->count = runRoom;
  (slot.last ? slot.last->next : slot.first) = fresh;
  slot.last = fresh;
  slot.end = fresh->changes + 1;
  slot.limit = fresh->changes + runRoom;
  occupied |= 1UL << slotIndex;
  fresh->changes[0] = {signalSerialNumber, sigValue};
}

// The time lies beyond the window, or before the time last taken by a queue
// that is empty.
void EventQueue::addToNewRun(unsigned long time, int signalSerialNumber, SignalValue sigValue) {
  // An empty queue may start again from an earlier time (a restart does, and
  // tests that set the time back).
  if (isEmpty() && time < base)
    base = time;
  if (time - base < window)
    addSoon(time, signalSerialNumber, sigValue);
  else
    later.add(Event(time, signalChange, signalSerialNumber, sigValue));
}

int EventQueue::getLength() const {
  int length = later.getLength();
  for (const Slot &slot : slots) {
    for (const Run *run = slot.first; run != slot.last; run = run->next)
      length += runRoom; // every run but a slot's last is full
    if (slot.last)
      length += static_cast<int>(slot.end - slot.last->changes);
  }
  return length;
}

unsigned long EventQueue::minTime() const {
  return occupied ? base + distanceInRing(occupied, base) : later.minTime();
}

// Some event waiting beyond the window now lies within it.
bool EventQueue::arrivalsDue() const {
  return !later.isEmpty() && later.minTime() - base < window;
}

// The times from base to base + window - 1 have their slots: the events
// queued for them while they lay beyond come first, in the order queued.
void EventQueue::moveArrivals() {
  while (arrivalsDue()) {
    later.removeAllAt(later.minTime(), arriving);
    for (const Event &e : arriving)
      addSoon(e.time, e.signalSerialNumber, e.sigValue);
  }
}

void EventQueue::moveBaseTo(unsigned long time) {
  KIRVAN_ASSERT(isEmpty() || (time > base && time <= minTime()));
  base = time;
  moveArrivals();
}

unsigned long EventQueue::takeEarliest() {
  const unsigned long time = minTime();
  base = time;
  if (arrivalsDue())
    moveArrivals();
  Slot &slot = slots[time & slotMask];
  KIRVAN_ASSERT(slot.first != nullptr);
  slot.last->count = static_cast<int>(slot.end - slot.last->changes);
  dueCount = 0;
  for (Run *run = slot.first; run; run = run->next)
    dueCount += run->count;
  due = slot.first;
  slot = Slot();
  occupied &= ~(1UL << (time & slotMask));
  return time;
}

void EventQueue::clear() {
  int count;
  while (nextDueRun(count))
    ;
  for (Slot &slot : slots) {
    while (Run *run = slot.first) {
      slot.first = run->next;
      release(run);
    }
    slot = Slot();
  }
  while (!later.isEmpty())
    later.removeMin();
  occupied = 0;
  base = 0;
}

} // namespace kirvan
