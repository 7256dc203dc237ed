// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A random circuit for the netlist round trips: -u 0 <seed> chooses it. Gates,
// blocks, flip-flops and tri-state buffers over the signals made before them,
// some inside modules, some invisible, driven by switches, a pulser and a
// clock and watched by probes.
#include <random>
#include <string>
#include <vector>

#include "kirvan.h"

namespace {

std::mt19937 randomBits;

int pick(int n) {
  return static_cast<int>(randomBits() % static_cast<unsigned>(n));
}

// Now and then a position naming no cell, which the build warns about.
std::string cell() {
  return pick(30) == 0 ? "a1" : std::to_string(1 + pick(8)) + static_cast<char>('a' + pick(8));
}

// The signals so far, one bit each; a component reads only earlier ones.
std::vector<Signal> bits;

const Signal &anyBit() {
  return bits[pick(static_cast<int>(bits.size()))];
}

Signal newBit(int n) {
  return Signal(1, pick(4) == 0 ? nullptr : ("n" + std::to_string(n)).c_str());
}

void place(const SD &sd, int n) {
  const Signal out = newBit(n);
  switch (pick(9)) {
  case 0:
    And(sd, (anyBit(), anyBit()), out);
    break;
  case 1:
    Nor(sd, ((anyBit(), anyBit()), anyBit()), out);
    break;
  case 2:
    Xor(sd, (anyBit(), anyBit()), out);
    break;
  case 3:
    Not(sd, anyBit(), out);
    break;
  case 4:
    Dff(sd, (((Zero, anyBit()), anyBit()), Zero), out);
    break;
  case 5:
    Mux(sd, anyBit(), (anyBit(), anyBit()), out);
    break;
  case 6:
    Tsb(sd, anyBit(), anyBit(), out);
    break;
  case 7:
    CiOr(sd, anyBit(), anyBit(), out);
    break;
  default:
    Gate(sd, (anyBit(), anyBit()), out);
    break;
  }
  bits.push_back(out);
}

} // namespace

void simnet() {
  randomBits.seed(userRunTimeFlag[0] < 0 ? 1 : userRunTimeFlag[0]);
  Signal in(3, "in"), pulse(1, "pulse"), clock(1, "clock"), mask(8, 0xa5u, "mask");
  Switch(SD("1a"), in, 'a', Zero, "in");
  Pulser(SD("2a"), pulse, 'p', 5 + pick(20), Zero);
  Clock(SD("3a"), clock, 5, pick(5), 10 + pick(20), pick(2) ? One : Zero);
  for (const Signal *s : {&in, &pulse, &clock, &mask})
    for (int i = 0; i < s->length; i++)
      bits.push_back((*s)[i]);
  const int components = 20 + pick(30);
  for (int n = 0; n < components; n++) {
    visibleFlag = pick(8) != 0;
    if (pick(5) == 0) {
      const SD module(cell().c_str(), "Block");
      Module(module, (anyBit(), anyBit()), Signal(0, "UnNamed"));
      place(SD(module, cell().c_str()), n);
    } else {
      place(SD(cell().c_str()), n);
    }
  }
  visibleFlag = 1;
  for (int p = 0; p < 6; p++)
    Probe(SD(("9" + std::string(1, static_cast<char>('a' + p))).c_str()), bits[bits.size() - 1 - p],
          "", 0, nullptr);
}
