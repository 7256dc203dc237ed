// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The half adder of the correct sample, in a unit of its own.
#include "Schmtc.h"
#include "Signal.h"

void HalfAdder(const Signal &a, const Signal &b, const Signal &s, const Signal &c);
