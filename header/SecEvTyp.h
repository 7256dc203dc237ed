// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Block-evaluator pointer types, stored with every component and never called.
#ifndef KIRVAN_SECEVTYP_H
#define KIRVAN_SECEVTYP_H

#include "Signal.h"

namespace kirvan {

typedef void (*signalBlockEvaluatePointer)(int &, int, const SignalValue *, int, SignalValue *);
typedef void (*logicBlockEvaluatePointer)(int &, int, const int *, int, int *);

union SecondaryEvaluatePointer {
  signalBlockEvaluatePointer s;
  logicBlockEvaluatePointer l;
};

typedef void (*functionPointer)(int);

} // namespace kirvan

// The names circuits use.
using kirvan::functionPointer;
using kirvan::logicBlockEvaluatePointer;
using kirvan::SecondaryEvaluatePointer;
using kirvan::signalBlockEvaluatePointer;

#endif
