// Copyright the Kirvan developers. MIT licence: see LICENSE.
// kirvan-run NETLIST.json [options]: runs the circuit a program wrote with -n,
// as that program would, without the program. The netlist is read and checked
// before anything else; its registration then stands in for the program's
// build, and the program's name for this one's, so that messages and the
// dump's scope read as the program's own.
#include <iostream>

#include "Legend.h"
#include "Memory.h"
#include "NetRead.h"
#include "OutputFile.h"
#include "Ph4.h"
#include "RunWatch.h"
#include "Sim.h"

namespace {

kirvan::Netlist netlist;

void build() {
  kirvan::registerNetlist(netlist);
}

} // namespace

int main(int argc, char **argv) {
  kirvan::bufferConsole();
  kirvan::watchRun();
  kirvan::watchMemory();
  if (argc < 2) {
    std::cerr << "usage: kirvan-run NETLIST.json [options of the circuit program]\n";
    kirvan::endProgram(1);
  }
  kirvan::readNetlist(argv[1], netlist);
  kirvan::netlistInputFileName = argv[1];
  kirvan::printKeyLegend();
  argv[1] = &netlist.program[0];
  Sim(argc - 1, argv + 1, build);
  return 0;
}
