// Copyright the Kirvan developers. MIT licence: see LICENSE.
// What the fuzz targets share: console output of the parsers silenced, a
// check that stops the fuzzer with a finding, and the library's KirvanError
// caught inside a target (the parsers stop the program on some inputs, as
// they must).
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

// Runs `body`; true when it stopped the program (threw KirvanError).
bool stopsDuring(void (*body)());

#endif
