// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The program entry of every circuit program: the key legend, then the driver.
#include "Legend.h"
#include "Memory.h"
#include "Ph4.h"
#include "RunWatch.h"
#include "Sim.h"

int main(int argc, char **argv) {
  kirvan::bufferConsole();
  kirvan::watchRun();
  kirvan::watchMemory();
  kirvan::printKeyLegend();
  Sim(argc, argv, simnet);
  return 0;
}
