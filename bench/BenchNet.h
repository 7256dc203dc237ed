// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A benchmark circuit as the generator writes it: a table of nodes and the
// nets compared at each rising clock edge. BenchNet.cpp turns it into a
// netlist (it defines simnet); the generated unit defines benchCircuit.
#ifndef KIRVAN_BENCH_BENCHNET_H
#define KIRVAN_BENCH_BENCHNET_H

// Every number in the texts is four characters of the base-64 alphabet
// A-Z a-z 0-9 + /, most significant first.
struct BenchCircuit {
  int numberOfNodes;
  const char *nodes; // per node: kind (A, O, X, N, R, S), first input, second input
  int numberOfOutputs;
  const char *outputs;                         // the compared nets
  int clockDuration, clockOffset, clockPeriod; // Clock parameters
  int resetTime;                               // PowerOn time of the reset pulse
};

extern const BenchCircuit benchCircuit;

#endif
