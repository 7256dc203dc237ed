// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The component gallery: one component kind alone on the schematic, so that
// its icon fills the window. Run-time flag 0 picks the kind by its number in
// the table below; with flag 1 set, the program lists the kinds instead
// ("kind <n> <name>" on standard output). scripts/gallery draws every kind
// under Xvfb into docs/icons.
#include <iostream>

#include "Sim.h"
#include "msiPh1.h"
#include "ssiPh1.h"

namespace {

struct Kind {
  const char *name;
  void (*place)();
};

const SD at("1a");

// Inputs of n bits, driven by nothing: the icons show the pins.
Signal in(int n) {
  return Signal(n, "in");
}

Signal out(int n) {
  return Signal(n, "out");
}

const Kind kinds[] = {
    {"And", [] { And(at, in(2), out(1)); }},
    {"Or", [] { Or(at, in(2), out(1)); }},
    {"Not", [] { Not(at, in(1), out(1)); }},
    {"Nand", [] { Nand(at, in(2), out(1)); }},
    {"Nor", [] { Nor(at, in(2), out(1)); }},
    {"Xor", [] { Xor(at, in(2), out(1)); }},
    {"Xnor", [] { Xnor(at, in(2), out(1)); }},
    {"Iand", [] { Iand(at, in(1), Signal(1, "inComplement"), out(1)); }},
    {"Inand", [] { Inand(at, in(1), Signal(1, "inComplement"), out(1)); }},
    {"CiOr", [] { CiOr(at, in(1), Signal(1, "inComplement"), out(1)); }},
    {"CiNor", [] { CiNor(at, in(1), Signal(1, "inComplement"), out(1)); }},
    {"MultiLevelCompare", [] { MultiLevelCompare(at, in(2), out(1)); }},
    {"Tsb", [] { Tsb(at, in(1), Signal(1, "control"), out(1)); }},
    {"Probe", [] { Probe(at, in(1)); }},
    {"ProbeH", [] { ProbeH(at, in(4)); }},
    {"ProbeByte", [] { ProbeByte(at, in(8)); }},
    {"ProbeByteH", [] { ProbeByteH(at, in(8)); }},
    {"Space", [] { Space((at, "Space")); }},
    {"Switch", [] { Switch(at, out(1), 'a'); }},
    {"Pulser", [] { Pulser(at, out(1), 'p', 20); }},
    {"PowerOn", [] { PowerOn(at, out(1), 30); }},
    {"Clock", [] { Clock(at, out(1), 50, 0, 100); }},
    {"Stop", [] { Stop(at, in(1)); }},
    {"Module", [] { Module(at, "Module", in(2), out(1)); }},
    {"Adder", [] { Adder(at, in(8), out(4)); }},
    {"Increment", [] { Increment(at, in(4), out(4)); }},
    {"Counter", [] { Counter(at, in(2), out(4)); }},
    {"Gate", [] { Gate(at, in(2), out(1)); }},
    {"Mux", [] { Mux(at, Signal(1, "select"), in(2), out(1)); }},
    {"Decoder", [] { Decoder(at, Signal(1, "enable"), in(2), out(4)); }},
    {"Encoder", [] { Encoder(at, in(4), out(2), Signal(1, "valid")); }},
    {"Dff", [] { Dff(at, in(4), out(1)); }},
    {"Jkff", [] { Jkff(at, in(5), out(2)); }},
    {"Register", [] { Register(at, Signal(1, "enable"), Signal(1, "write"), in(4), out(4)); }},
    {"BitAddressibleRegister",
     [] {
       BitAddressibleRegister(at, Signal(1, "clear"), Signal(1, "set"), Signal(1, "enable"),
                              Signal(1, "write"), Signal(1, "bitIn"), Signal(2, "writeAddress"),
                              Signal(2, "readAddress"), Signal(1, "bitOut"), out(4));
     }},
    {"Stderr", [] { Stderr(at, in(10)); }},
    {"IntOut", [] { IntOut(at, Signal(2, "control"), in(8)); }},
    {"HexOut", [] { HexOut(at, Signal(2, "control"), in(8)); }},
};

} // namespace

void simnet() {
  const int count = sizeof kinds / sizeof kinds[0];
  if (userRunTimeFlag[1] == 1) {
    for (int n = 0; n < count; n++)
      std::cout << "kind " << n << " " << kinds[n].name << "\n";
    return;
  }
  const int n = userRunTimeFlag[0];
  if (n >= 0 && n < count)
    kinds[n].place();
}
