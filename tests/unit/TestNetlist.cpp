// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Small netlists for unit tests, built through the real registration path.
#include "TestNetlist.h"

#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

#include "KirvanError.h"
#include "Ph1.h"
#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Ph5.h"
#include "cmdLine.h"

using namespace kirvan;

// Takes a netlist from a build function to an engine at time zero, and clears it away again. The
// phases live in global pointers and are made in a fixed order, each from what the earlier ones
// left; the collecting phase goes as soon as its lists have become arrays. Levels and events can
// therefore be reached only between a build and its teardown. Other helpers turn a stop,
// diagnostics or queued events into values that a test can compare.
int lastFatalDiagnosticCount = 0;

namespace {

// After the first netlist the phase that collects signals is gone; a new one
// starts with the two constants, as at program start.
void freshCollection() {
  if (phaseOne)
    return;
  phaseOne = new PhaseOne;
  phaseOne->signalList.add(0, ZERO, "Zero[0]", 1);
  phaseOne->signalList.add(1, ONE, "One[0]", 1);
  phaseOne->signalList.numberOfSignals = 2;
}

void elaborate(const std::function<void()> &build) {
  freshCollection();
  build();
  phaseTwo = new PhaseTwo;
  phaseTwo->listsToArrays();
  lastFatalDiagnosticCount = phaseOne->fatalDiagnosticCount;
  phaseOne->fatalDiagnosticCount = 0;
  delete phaseOne;
  // The null pointer is what tells freshCollection to start a new netlist at the next build.
  phaseOne = nullptr;
  phaseThree = new PhaseThree;
  phaseThree->checkConnectivity();
  phaseThree->formActivationLists();
  phaseFour = new PhaseFour;
  useXDisplay = 0;
  phaseFive = new PhaseFive;
  phaseFour->runInitialize();
}

} // namespace

void buildTestNetlist(const std::function<void()> &build, std::string *errors) {
  tearDownTestNetlist();
  if (!errors) {
    elaborate(build);
    return;
  }
  fflush(stderr);
  testing::internal::CaptureStderr();
  elaborate(build);
  fflush(stderr);
  *errors = testing::internal::GetCapturedStderr();
}

// Deletes in the reverse of the build order. Each pointer is cleared, so a second call, as when a
// build follows a fixture's teardown, does nothing.
void tearDownTestNetlist() {
  delete phaseFive;
  phaseFive = nullptr;
  delete phaseFour;
  phaseFour = nullptr;
  delete phaseThree;
  phaseThree = nullptr;
  delete phaseTwo;
  phaseTwo = nullptr;
}

void setLevel(const Signal &s, SignalValue v) {
  for (int i = 0; i < s.length; i++)
    phaseThree->currentSignals[s.serialNumber[i]] = v;
}

SignalValue levelOf(const Signal &s) {
  return phaseThree->currentSignals[s.serialNumber[0]];
}

void OwnCollectionTest::SetUp() {
  programNetlist = phaseOne;
  phaseOne = new PhaseOne;
}

void OwnCollectionTest::TearDown() {
  // Null when the test has built its netlist, since elaborate deletes the collecting phase.
  if (phaseOne) {
    testing::internal::CaptureStderr(); // the count lines of the deleted netlist
    delete phaseOne;
    testing::internal::GetCapturedStderr();
  }
  phaseOne = programNetlist;
}

namespace {

// "<file>:<line>: error: " or "<file>:<line>: warning: " at the start.
bool isLocationLine(const std::string &line) {
  const size_t colon = line.find(':');
  // A space before the first colon means message text, not a file name. Without any space, find
  // gives npos, which is never below colon.
  if (colon == std::string::npos || colon == 0 || line.find(' ') < colon)
    return false;
  size_t end = colon + 1;
  while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
    end++;
  if (end == colon + 1)
    return false;
  const std::string rest = line.substr(end);
  return rest.rfind(": error: ", 0) == 0 || rest.rfind(": warning: ", 0) == 0;
}

} // namespace

std::string withoutLocationLines(const std::string &text) {
  std::istringstream lines(text);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (!isLocationLine(line))
      kept += line + "\n";
  return kept;
}

bool operator==(const ProgramStop &a, const ProgramStop &b) {
  return a.status == b.status && a.message == b.message;
}

std::ostream &operator<<(std::ostream &out, const ProgramStop &stop) {
  return out << "status " << stop.status << ", message \"" << stop.message << "\"";
}

// Catches KirvanError alone; another exception passes through to the test.
ProgramStop stopOf(const std::function<void()> &call) {
  try {
    call();
  } catch (const KirvanError &error) {
    return {error.status, error.what()};
  }
  return {-1, ""};
}

std::vector<Event> drainEventQueue() {
  std::vector<Event> events;
  EventQueue &queue = phaseFour->eventQueue;
  while (!queue.isEmpty()) {
    // The time is taken once and holds for all runs that nextDueRun hands out before it returns
    // null; n is the length of each run.
    const unsigned long time = queue.takeEarliest();
    int n;
    while (const QueuedChange *run = queue.nextDueRun(n))
      for (int i = 0; i < n; i++)
        events.push_back(Event(time, signalChange, run[i].signalSerialNumber, run[i].sigValue));
  }
  return events;
}
