// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The simulation driver: the fixed sequence of phases from the command line to
// the teardown. A phase that must stop the program throws KirvanError; it is
// caught here, the one place where the program ends early.
#include "Sim.h"

#include <malloc.h>

#include <cstdlib>

#include "KeyScript.h"
#include "KirvanError.h"
#include "Memory.h"
#include "NetWrite.h"
#include "OutputFile.h"
#include "Ph1.h"
#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Ph5.h"
#include "RunWatch.h"
#include "SvgCanvas.h"
#include "Vcd.h"
#include "Vectors.h"
#include "WebView.h"
#include "Window.h"
#include "cmdLine.h"
#include "ssiRT.h"

namespace kirvan {

PhaseTwo *phaseTwo = nullptr;
PhaseThree *phaseThree = nullptr;
PhaseFour *phaseFour = nullptr;

namespace {

template <typename Phase> void deletePhase(Phase *&phase) {
  delete phase;
  phase = nullptr;
}

void runPhases(int argc, char **argv, void (*build)()) {
  commandLine(argc, argv);
  refuseWindowWithoutX11();
  startKeyScript(); // -k, -v, -w and -s: refused before the build when unusable
  readVectors();
  openVcd(argv[0]);
  if (svgFileName)
    checkOutputTarget("-s", svgFileName);
  if (netlistFileName)
    checkOutputTarget("-n", netlistFileName);
  openWebView();
  memoryUse = "build the circuit";
  build();
  if (netlistFileName)
    writeNetlist(netlistFileName, argv[0]); // from the lists, which the tables then replace
  memoryUse = "make the simulation tables";
  phaseTwo = new PhaseTwo;
  phaseTwo->listsToArrays();
  phaseOne->stopOnFatalDiagnostics();
  deletePhase(phaseOne);
  if (netlistFileName && earlyExitFlag)
    endProgram(0); // -n -E: the netlist was all that was asked for
  // The run's tables come from their own mappings: the memory the collected
  // lists held goes back to the system instead of staying in the heap.
  malloc_trim(0);
  phaseThree = new PhaseThree;
  phaseThree->checkConnectivity();
  phaseThree->formActivationLists();
  startVectors();
  startVcd();
  phaseFour = new PhaseFour;
  phaseFive = new PhaseFive;
  if (zFlagSet)
    phaseFive->windexPointer->reviseView(zSetXa, zSetYa, zSetXb, zSetYb);
  memoryUse = "run the simulation";
  if (!earlyExitFlag) {
    warnOfEndlessClock();
    phaseFour->run();
  }
  closeWebView();
  leaveRunLoop();
  finishVcd(); // before the summary, which says whether the dump is complete
  const int vectorStatus = reportVectors();
  const int svgStatus = svgFileName ? writeSchematicSvg(svgFileName) : 0;
  deletePhase(phaseFive);
  deletePhase(phaseFour);
  deletePhase(phaseThree);
  deletePhase(phaseTwo);
  endProgram(vectorStatus ? vectorStatus : svgStatus);
}

} // namespace

void Sim(int argc, char **argv, void (*build)()) {
  try {
    runPhases(argc, argv, build);
  } catch (const KirvanError &error) {
    endOnError(error);
  }
}

} // namespace kirvan
