// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Builds a generated benchmark circuit (BenchNet.h) and reports its checksum.
//
// Node i drives net i. All flip-flops share one Clock and one reset pulse from
// a PowerOn: a cleared flip-flop takes the pulse on its reset input, a set one
// on its set input. A sampler component on the clock folds the levels of the
// compared nets into a 64-bit FNV-1a checksum at every rising edge (ZERO as 0,
// ONE as 1, any other level as 2, nets in table order); the testbench of the
// Verilog form computes the same. At exit the program prints on standard
// output:
//   checksum <16 hex digits> samples <rising edges seen>
//
// Circuit options (-u n v):
//   -u 0 1  tally: one more component per net (clock and reset included)
//           counts the passes in which the net changed level after time 0,
//           printed at exit as "level changes <n>"; for a separate,
//           untimed run.
//   -u 1 1  trace: probes on up to 64 of the compared nets, spread evenly;
//           with -X their lines on standard error are the run's trace.
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <vector>

#include "BenchNet.h"
#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Sim.h"
#include "addStCmp.h"
#include "msiPh1.h"
#include "ssiPh1.h"

namespace {

const uint64_t fnvOffset = 0xcbf29ce484222325ULL;
const uint64_t fnvPrime = 0x00000100000001b3ULL;
const int maximumProbes = 64;

uint64_t checksum = fnvOffset;
int samples = 0;
std::vector<int> comparedSerials;
bool tallying = false;
unsigned long long levelChanges = 0;

int digitValue(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  return c == '+' ? 62 : 63;
}

int number(const char *text) {
  int value = 0;
  for (int i = 0; i < 4; i++)
    value = value * 64 + digitValue(text[i]);
  return value;
}

uint64_t levelCode(SignalValue v) {
  return v == ZERO ? 0 : v == ONE ? 1 : 2;
}

// Evaluator of the sampler: its only input is the clock.
void sampleOutputs(int c) {
  const SignalValue *levels = phaseThree->currentSignals;
  if (levels[phaseTwo->dataInputs[c][0]] != ONE)
    return;
  for (int s : comparedSerials)
    checksum = (checksum ^ levelCode(levels[s])) * fnvPrime;
  samples++;
}

// Evaluator of a tally component. Every component is evaluated once at time
// 0 whether or not anything changed, so that pass does not count.
void countChange(int) {
  if (phaseFour->time > 0)
    levelChanges++;
}

void report() {
  std::cout << "checksum " << std::hex << std::setw(16) << std::setfill('0') << checksum << std::dec
            << " samples " << samples << "\n";
  if (tallying)
    std::cout << "level changes " << levelChanges << "\n";
}

void addNode(const SD &place, const Signal &nets, int i, const Signal &clock, const Signal &reset) {
  const char *row = benchCircuit.nodes + 9 * static_cast<long>(i);
  const Signal out = nets[i];
  const Signal a = nets[number(row + 1)];
  switch (row[0]) {
  case 'A':
    And(place, a, nets[number(row + 5)], out);
    break;
  case 'O':
    Or(place, a, nets[number(row + 5)], out);
    break;
  case 'X':
    Xor(place, (nets[number(row + 5)], a), out);
    break;
  case 'N':
    Not(place, a, out);
    break;
  case 'R': // data inputs: reset, clock, D, set
    Dff(place, (Zero, a, clock, reset), out);
    break;
  default:
    Dff(place, (reset, a, clock, Zero), out);
  }
}

void addTallies(const SD &place, const Signal &nets, const Signal &clock, const Signal &reset) {
  const Signal none(0, "UnNamed");
  addStandardComponent(countChange, nullptr, "Tally", place, clock, none, none);
  addStandardComponent(countChange, nullptr, "Tally", place, reset, none, none);
  for (int i = 0; i < nets.length; i++)
    addStandardComponent(countChange, nullptr, "Tally", place, nets[i], none, none);
}

void addTraceProbes(const SD &place, const Signal &nets) {
  const int n = static_cast<int>(comparedSerials.size());
  const int step = n > maximumProbes ? n / maximumProbes : 1;
  for (int k = 0; k < n && k / step < maximumProbes; k += step)
    Probe(place, nets[number(benchCircuit.outputs + 4 * static_cast<long>(k))]);
}

} // namespace

void simnet() {
  const BenchCircuit &b = benchCircuit;
  const Signal clock(1, "clk");
  const Signal reset(1, "rst");
  const Signal nets(b.numberOfNodes, "n");
  Clock(SD("1a"), clock, b.clockDuration, b.clockOffset, b.clockPeriod, Zero);
  PowerOn(SD("1b"), reset, b.resetTime, One);
  const SD logic("2a");
  for (int i = 0; i < b.numberOfNodes; i++)
    addNode(logic, nets, i, clock, reset);
  for (int k = 0; k < b.numberOfOutputs; k++)
    comparedSerials.push_back(nets.serialNumber[number(b.outputs + 4 * static_cast<long>(k))]);
  const Signal none(0, "UnNamed");
  addStandardComponent(sampleOutputs, nullptr, "Sampler", SD("1c"), clock, none, none);
  tallying = userRunTimeFlag[0] == 1;
  if (tallying)
    addTallies(SD("3a"), nets, clock, reset);
  if (userRunTimeFlag[1] == 1)
    addTraceProbes(SD("3b"), nets);
  std::atexit(report);
}
