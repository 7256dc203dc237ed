// Copyright the Kirvan developers. MIT licence: see LICENSE.
// What the fuzz targets share: console output of the parsers silenced, a
// check that stops the fuzzer with a finding, and exit() caught inside a
// target (the parsers end the process on some inputs, as they must).
#ifndef KIRVAN_FUZZ_SUPPORT_H
#define KIRVAN_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

// Discards what the parsers write to the standard streams.
void silenceConsole();

// A broken invariant: a finding.
#define FUZZ_CHECK(condition)                                                                      \
  do {                                                                                             \
    if (!(condition))                                                                              \
      __builtin_trap();                                                                            \
  } while (0)

// Runs `body`; an exit() inside it returns here instead of ending the
// process. The targets are built with -Wl,--wrap=exit. Nothing inside may
// hold resources across the exit (the frames are left without unwinding).
// Returns true when the body ended by exit().
bool exitsDuring(void (*body)());

#endif
