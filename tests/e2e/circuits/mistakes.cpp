// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Students' mistakes, one per value of run-time flag 0 (-u 0 <n>), each as a
// student would write it; tests/e2e/mistakes.test.sh holds what each reports.
#include "Sim.h"
#include "msiPh1.h"
#include "ssiPh1.h"

void simnet() {
  Signal a(1, "a"), b(1, "b"), y(1, "y");
  switch (userRunTimeFlag[0]) {
  case 1: { // an adder without room for both operands
    Signal ops(9, "ops"), sum(5, "sum");
    Adder(SD("3b-6b"), ops, sum);
  } break;
  case 2: { // a vector And whose inputs do not divide over its outputs
    Signal in(3, "in"), out(2, "out");
    And(SD("2c"), in, out);
  } break;
  case 3: // a position with a letter too many
    Switch(SD("1a"), a, 'a');
    Probe(SD("1zz"), a);
    break;
  case 4: // an input left unconnected
    Not(SD("1b"), a, y);
    Probe(SD("1c"), y);
    break;
  case 5: // two gates on one output
    Switch(SD("1a"), a, 'a');
    Switch(SD("2a"), b, 'b');
    Not(SD("1b"), a, y);
    Not(SD("2b"), b, y);
    Probe(SD("1c"), y);
    break;
  case 6: // two switches on one key
    Switch(SD("1a"), a, 'a');
    Switch(SD("2a"), b, 'a');
    And(SD("1b"), a, b, y);
    break;
  case 7: // row and column swapped
    Switch(SD("1a"), a, 'a');
    Switch(SD("2a"), b, 'b');
    And(SD("1b"), a, b, y);
    Probe(SD("b2"), y);
    break;
  case 8: { // a multiplexer with too few data inputs
    Signal sel(2, "sel"), in(3, "in");
    Mux(SD("1b"), sel, in, y);
  } break;
  case 9: { // a flip-flop given three of its four inputs
    Signal clk(1, "clk");
    Clock(SD("1a"), clk, 50, 0, 100);
    Dff(SD("2a"), (Zero, a, clk), y);
  } break;
  case 10: // a pulser on a switch's key
    Switch(SD("1a"), a, 'p');
    Pulser(SD("2a"), b, 'p', 20);
    Or(SD("1b"), a, b, y);
    break;
  case 11: // a gate on a tri-state bus
    Switch(SD("1a"), a, 'a');
    Switch(SD("2a"), b, 'b');
    Tsb(SD("1b"), a, b, y);
    Not(SD("2b"), a, y);
    break;
  case 12: { // a bit past the end of a vector
    Signal d(4, "d");
    Switch(SD("1a"), d, 'a');
    Probe(SD("1b"), d[5]);
  } break;
  case 13: { // a bit of a signal declared with no bits
    Signal none(0, "none");
    Probe(SD("1b"), none[0]);
  } break;
  case 14: // a capital column
    Switch(SD("1A"), a, 'a');
    Probe(SD("1b"), a);
    break;
  case 15: // a two-digit row
    Switch(SD("10a"), a, 'a');
    Probe(SD("1b"), a);
    break;
  }
}
