// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A pending signal change, as the event queue takes and gives it.
#ifndef KIRVAN_EVENT_H
#define KIRVAN_EVENT_H

#include "Signal.h"

namespace kirvan {

enum EventType { signalChange = 0 };

class Event {
public:
  Event *lptr;
  Event *rptr;
  unsigned long time; // the heap key
  int eventType;
  int signalSerialNumber;
  SignalValue sigValue;

  Event() {}
  Event(unsigned long time, EventType eventType, int signalSerialNumber, SignalValue sigValue)
      : lptr(nullptr), rptr(nullptr), time(time), eventType(eventType),
        signalSerialNumber(signalSerialNumber), sigValue(sigValue) {}
  Event *getLeft() { return lptr; }
  Event *getRight() { return rptr; }
  void putLeft(Event *e) { lptr = e; }
  void putRight(Event *e) { rptr = e; }
  unsigned long getValue() { return time; }
  void printEvent();
};

} // namespace kirvan

#endif
