// Builds small netlists for unit tests through the real registration path and
// brings the phases up to the point where a test can schedule and run.
#ifndef KIRVAN_TEST_NETLIST_H
#define KIRVAN_TEST_NETLIST_H

#include <functional>
#include <string>

#include "Signal.h"

// Builds the netlist with `build`, then runs tables, connectivity check,
// activation lists, the engine and a display-less fifth phase, as the driver
// does. Standard error of these steps is returned in `errors` when given.
// Every call starts from a fresh netlist holding only Zero and One.
void buildTestNetlist(const std::function<void()>& build, std::string* errors = nullptr);

// Deletes the phases built by buildTestNetlist.
void tearDownTestNetlist();

// Sets a signal's present level directly (tests only).
void setLevel(const Signal& s, SignalValue v);
SignalValue levelOf(const Signal& s);

#endif
