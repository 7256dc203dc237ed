// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The web view's test circuit: two switches, each traced through an inverter
// by a probe, their AND traced by a third, and switch a itself by a fourth
// in a's column. A click on switch a and the key b each change probes of
// their own.
#include "kirvan.h"

void simnet() {
  Signal a(1, "a"), b(1, "b"), na(1, "na"), nb(1, "nb"), y(1, "y");
  Switch(SD("1a"), a, 'a', Zero, "a");
  Switch(SD("2a"), b, 'b', Zero, "b");
  Not(SD("1b"), a, na);
  Not(SD("2b"), b, nb);
  And(SD("3b"), (a, b), y);
  Probe(SD("1c"), na, "na");
  Probe(SD("2c"), nb, "nb");
  Probe(SD("3c"), y, "y");
  Probe(SD("3a"), a, "a");
}
