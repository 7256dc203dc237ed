// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Console output blocks strobed twice by one clock, at 19 and at 87. The
// late signal is still in transition at the first strobe, so the blocks that
// read it write their error reports there, and their values at the second.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "msiPh1.h"
#include "ssiPh1.h"

namespace {

// The n-bit constant v, bit 0 least significant.
Signal bits(int v, int n) {
  const Signal &low = (v & 1) ? One : Zero;
  if (n == 1)
    return low;
  return (bits(v >> 1, n - 1), low);
}

} // namespace

void simnet() {
  Signal strobe(1, "strobe");
  Signal late(1, "late");
  Clock(SD("1a"), strobe, 20, 0, 50, Zero);
  PowerOn(SD("1b"), late, 12, Zero);
  for (int code : {65, 9, 193, 130, 10})
    Stderr(SD("2a"), (One, strobe, bits(code, 8)));
  Stderr(SD("2b"), (One, strobe, Zero, late, bits(1, 6)));
  IntOut(SD("3a"), (One, strobe), bits(200, 8));
  IntOut(SD("3b"), (One, strobe), (late, bits(72, 7)));
  IntOut(SD("3c"), (Zero, strobe), bits(200, 8));
  HexOut(SD("4a"), (One, strobe), bits(677, 10));
  HexOut(SD("4b"), (One, strobe), (Zero, late, bits(5, 6)));
}
