// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A mistake in a global signal, made before the program starts: it ends the
// program with the message and status it has inside simnet().
#include "Signal.h"

Signal wide(4, "wide");
Signal beyond = wide[4];

void simnet() {}
