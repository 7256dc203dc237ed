// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Reading a netlist file (docs/netlist.md) and registering it again: the
// circuit as its program built it, without the program.
#ifndef KIRVAN_NETREAD_H
#define KIRVAN_NETREAD_H

#include <string>
#include <vector>

#include "Diagnostics.h"
#include "Kinds.h"

namespace kirvan {

// One signal declaration: width signals from serial on.
struct NetlistSignal {
  int serial;
  bool anonymous; // declared without a name: every bit is named "Annon"
  std::string name;
  int width;
  bool constant;
  std::string levels; // one of "0UXZ1" per bit, bit 0 first
  SourcePlace place;
};

struct NetlistKey {
  char character;
  int signal;
};

struct NetlistComponent {
  const ComponentKind *kind;
  SourcePlace place;
  std::string position;
  SourcePlace positionPlace;
  int level;
  std::string label;
  bool visible;
  std::vector<NetlistKey> keys;
  std::vector<int> dataInputs, controlInputs, outputs, integerParameters;
  std::vector<unsigned char> byteParameters;
  int internalVariables[3]; // the counts of 32-, 16- and 8-bit ones
  int outputOverloadable;
  int selfActivating;
};

struct Netlist {
  std::string program;
  std::vector<NetlistSignal> signals; // after Zero and One
  std::vector<NetlistComponent> components;
};

// Parses and checks a netlist's text. False, with "<place>: <fault>" in
// fault, when it is not one this library wrote or could have written; the
// place is a line and column, or a JSON pointer to the faulty value.
bool parseNetlist(const std::string &text, Netlist &netlist, std::string &fault);

// The netlist in the file; on any fault writes "<file>: <place>: <fault>"
// on standard error and ends the process with status 1.
void readNetlist(const char *fileName, Netlist &netlist);

// Declares the netlist's signals and registers its components through the
// same calls a circuit's build makes. Call it as the build, once Zero and
// One exist and nothing else has been declared.
void registerNetlist(const Netlist &netlist);

} // namespace kirvan

#endif
