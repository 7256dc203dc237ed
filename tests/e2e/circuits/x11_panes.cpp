// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Display test circuit on a 5 x 5 grid. Row 1: probes of constants at each of
// the five levels (ZERO, UNINITIALIZED, XXX, HIZ, ONE from column a to e).
// Row 2: switches starting at ZERO (2a) and ONE (2b). Row 3: a switch at 3a
// feeding a probe at 3c, so its line crosses the empty cell 3b at mid-height.
// Row 4: a switch at 4a feeding the middle lead (data input 1) of a
// multiplexer at 4c, a line across 4b. Row 5 marks the grid's last row.
#include "Signal.h"
#include "Sim.h"
#include "msiPh1.h"
#include "ssiPh1.h"

void simnet() {
  Signal zero(1, ZERO, 1, "zero");
  Signal uninitialized(1, UNINITIALIZED, 1, "uninitialized");
  Signal xxx(1, XXX, 1, "xxx");
  Signal hiz(1, HIZ, 1, "hiz");
  Signal one(1, ONE, 1, "one");
  Probe(SD("1a"), zero);
  Probe(SD("1b"), uninitialized);
  Probe(SD("1c"), xxx);
  Probe(SD("1d"), hiz);
  Probe(SD("1e"), one);

  Signal low(1, "low"), high(1, "high");
  Switch(SD("2a"), low, 'p', Zero);
  Switch(SD("2b"), high, 'q', One);

  Signal toProbe(1, "toProbe");
  Switch(SD("3a"), toProbe, 'r', Zero);
  Probe(SD("3c"), toProbe);

  Signal toMux(1, "toMux"), muxOut(1, "muxOut");
  Switch(SD("4a"), toMux, 's', Zero);
  Mux(SD("4c"), Zero, (toMux, Zero), muxOut);

  Space(SD("5e"));
}
