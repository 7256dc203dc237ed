// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase one: the collecting object of the build, and the owned texts that the
// netlist, handles and designations keep.
#include "Ph1.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "Diagnostics.h"
#include "KirvanError.h"

namespace kirvan {

PhaseOne *phaseOne = nullptr;

PhaseOne::PhaseOne() : fatalDiagnosticCount(0) {}

void PhaseOne::stopOnFatalDiagnostics() const {
  if (fatalDiagnosticCount > 0)
    fail(std::to_string(fatalDiagnosticCount) + " Fatal Diagnostic(s)--Can't Continue.\n" +
         firstCountedErrorText(fatalDiagnosticCount));
}

char *duplicateText(const char *text) {
  return text ? joinTexts({text}) : nullptr;
}

char *joinTexts(std::initializer_list<const char *> parts) {
  size_t size = 1;
  for (const char *part : parts)
    size += part ? strlen(part) : 0;
  char *text = new char[size];
  char *next = text;
  for (const char *part : parts) {
    if (!part)
      continue;
    const size_t n = strlen(part);
    memcpy(next, part, n);
    next += n;
  }
  *next = '\0';
  return text;
}

} // namespace kirvan
