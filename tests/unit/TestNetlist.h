// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Builds small netlists for unit tests through the real registration path and
// brings the phases up to the point where a test can schedule and run.
#ifndef KIRVAN_TEST_NETLIST_H
#define KIRVAN_TEST_NETLIST_H

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <vector>

#include "Event.h"
#include "Ph1.h"
#include "Signal.h"

using namespace kirvan;

// Builds the netlist with `build`, then runs tables, connectivity check,
// activation lists, the engine and a display-less fifth phase, as the driver
// does, and puts the engine at time zero (runInitialize). Standard error of
// these steps is returned in `errors` when given. Every call starts from a
// fresh netlist holding only Zero and One. phaseFour->run() then runs the
// circuit headless until it is quiet or passes `stopTime`.
void buildTestNetlist(const std::function<void()> &build, std::string *errors = nullptr);

// The fatal diagnostic count of the last build. buildTestNetlist resets the
// count before the collecting phase ends, so that a test can go on.
extern int lastFatalDiagnosticCount;

// Deletes the phases built by buildTestNetlist.
void tearDownTestNetlist();

// The text without the location lines ("<file>:<line>: error: ..." and
// "warning:") that follow build-time diagnostics: for tests of the messages
// before them.
std::string withoutLocationLines(const std::string &text);

// How a call stopped the program: the status and text of its KirvanError.
struct ProgramStop {
  int status;
  std::string message;
};
bool operator==(const ProgramStop &a, const ProgramStop &b);
std::ostream &operator<<(std::ostream &out, const ProgramStop &stop);
// The stop of `call`; status -1 and no text when it returned.
ProgramStop stopOf(const std::function<void()> &call);

// Sets a signal's present level directly (tests only).
void setLevel(const Signal &s, SignalValue v);
SignalValue levelOf(const Signal &s);

// Takes every event off the engine's queue, in time order and the events of
// one time in the order queued.
std::vector<Event> drainEventQueue();

// A fixture whose tests collect into an empty netlist of their own (its first
// serial number is 0); the netlist that was there is put back afterwards.
class OwnCollectionTest : public testing::Test {
protected:
  PhaseOne *programNetlist = nullptr;
  void SetUp() override;
  void TearDown() override;
};

#endif
