// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The library's component kinds by name: one row per kind with the callbacks
// its components are registered with, and the pin counts its evaluator relies
// on. A netlist names a component's kind by its row; a component whose
// callbacks match no row is of the circuit's own making.
#ifndef KIRVAN_KINDS_H
#define KIRVAN_KINDS_H

#include "SecEvTyp.h"

namespace kirvan {

// A count's bounds; most is -1 when it has none.
struct CountRange {
  int least;
  int most;
};

// The counts of one registration, as the kind's rule sees them.
struct ComponentShape {
  int dataInputs;
  int controlInputs;
  int outputs;
  int numberOfIntegerParameters;
  const int *integerParameters;
};

// The quick and lazy times a kind schedules its outputs with; both 0 for a
// kind that drives none.
struct Delays {
  int quick;
  int lazy;
};

struct ComponentKind {
  const char *name; // the function a circuit calls, or the kind's own name
  const char *doc;  // its line in docs/components.md and the header's comment
  Delays delays;
  void (*evaluate)(int);
  SecondaryEvaluatePointer secondaryEvaluate;
  void (*drawDynamic)(int);
  void (*xEventTriggered)(int);
  void (*heapQueueEventTriggered)(int);
  const int *iconArray; // the icon every component of the kind shows
  CountRange dataInputs;
  CountRange controlInputs;
  CountRange outputs;
  int integerParameters; // how many the kind is given
  int signalParameter;   // the integer parameter that is a signal's serial number, or -1
  // The relations between counts the evaluator relies on; null when the
  // ranges say all.
  bool (*countsAgree)(const ComponentShape &shape);
};

extern const ComponentKind componentKinds[];
extern const int numberOfComponentKinds;

// The row registered with these callbacks and icon, or null.
const ComponentKind *kindOfCallbacks(void (*evaluate)(int),
                                     SecondaryEvaluatePointer secondaryEvaluate,
                                     void (*drawDynamic)(int), void (*xEventTriggered)(int),
                                     void (*heapQueueEventTriggered)(int), const int *iconArray);
// The row of that name, or null.
const ComponentKind *kindNamed(const char *name);
// Whether a registration with these counts is one the kind's evaluator can run.
bool shapeFits(const ComponentKind &kind, const ComponentShape &shape);

} // namespace kirvan

#endif
