// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Build errors of the small-scale components, one per value of user flag 0
// (-u 0 <n>): width errors of gates and probes end the build at once; any
// other value makes every counted error of the stimulus components. A new
// case goes at the end of the switch, so that the location lines of the
// others, and so their golden files, stay as they are.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void everyCountedError(const Signal &one, const Signal &two, const Signal &none) {
  Switch(SD("1a"), one, 's', none, "");
  Pulser(SD("2a"), none, 'p', 5, Zero);
  PowerOn(SD("3a"), one, 5, none);
  Clock(SD("4a"), none, 5, 0, 10, Zero);
  Stop(SD("5a"), none);
  Signal wide(91, "wide");
  ProbeH(SD("6a"), wide, "");
  And(SD("7a"), two, one); // still built; the count ends the run after the build
}

void simnet() {
  Signal one(1, "one");
  Signal two(2, "two");
  Signal three(3, "three");
  const Signal none(0, "UnNamed");
  const SD at("2c");
  switch (userRunTimeFlag[0]) {
  case 0:
    Tsb(at, two, one, one);
    break;
  case 1:
    And(at, three, two);
    break;
  case 2:
    And(at, three, none);
    break;
  case 3:
    And(at, two, three, three);
    break;
  case 4:
    Or(at, three, two);
    break;
  case 5:
    Or(at, three, none);
    break;
  case 6:
    Or(at, one, three, two);
    break;
  case 7:
    Not(at, three, two);
    break;
  case 8:
    Nand(at, three, two);
    break;
  case 9:
    Nor(at, three, none);
    break;
  case 10:
    Xor(at, two, two);
    break;
  case 11:
    Xnor(at, three, three);
    break;
  case 12:
    MultiLevelCompare(at, one, one);
    break;
  case 13:
    Iand(at, one, two, two);
    break;
  case 14:
    Inand(at, two, one, three);
    break;
  case 15:
    CiOr(at, one, one, none);
    break;
  case 16:
    CiNor(at, three, two, two);
    break;
  case 17:
    Probe(at, three, "", 1, nullptr);
    break;
  default:
    everyCountedError(one, two, none);
  }
}
