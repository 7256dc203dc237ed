// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The end of a run whose engine broke one of its own invariants.
#include "KirvanAssert.h"

#ifdef KIRVAN_CHECKS

#include <cstdlib>
#include <iostream>

#include "Ph4.h"

namespace kirvan {

void assertionFailed(const char *condition, const char *file, int line) {
  flushConsole();
  std::cerr << "Kirvan: internal check failed at " << file << ":" << line << ": " << condition
            << "\n";
  std::abort();
}

} // namespace kirvan

#endif
