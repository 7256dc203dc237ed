// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A bit-addressable register of eight bits (k = 3): cleared, then bit 5 is
// written with ONE while the read address is 5, then the read address moves
// to 2.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "msiPh1.h"
#include "ssiPh1.h"

void simnet() {
  Signal clear(1, "clear");
  Signal write(1, "write");
  Signal x(1, "x");
  Signal notX(1, "notX");
  Signal end(1, "end");
  Signal bitOut(1, "bitOut");
  Signal reg(8, "reg");
  PowerOn(SD("1a"), clear, 30, One);
  PowerOn(SD("1b"), write, 50, Zero);
  PowerOn(SD("1c"), x, 80, One);
  PowerOn(SD("1d"), notX, 80, Zero);
  PowerOn(SD("1e"), end, 110, Zero);
  // Write address 5; read address 5 while x is ONE, 2 once it is ZERO.
  BitAddressibleRegister(SD("2a"), clear, Zero, One, write, One, (One, Zero, One), (x, notX, x),
                         bitOut, reg);
  Stop(SD("2b"), end);
  Probe(SD("3a"), bitOut);
  Probe(SD("3b"), reg[5], "reg5");
  Probe(SD("3c"), reg[2], "reg2");
}
