// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The run as an IEEE 1364 Value Change Dump (option -w).
//
// One scope per Module instance, named by its decal and nested as the
// designations nest; a signal is declared in the scope of the module around
// the component that drives it (undriven and constant signals in the top
// scope, named after the program). One simulator time unit is written as
// 1 ns. ZERO is 0, ONE 1, XXX and UNINITIALIZED x, HIZ z. A restart continues
// the dump one unit after its last time stamp, so time stamps never decrease.
#ifndef KIRVAN_VCD_H
#define KIRVAN_VCD_H

#include <string>

namespace kirvan {

// Opens the file of -w for writing, before the build; a file that cannot be
// written is reported and ends the process with status 1. The file is
// completed at process exit however the run ends; when the build never got as
// far as the declarations, it is removed instead.
void openVcd(const char *programName);

// Writes the declarations from the tables of phase two and installs the run
// loop's hooks; the initial values follow when the run starts (or at the end,
// when no run started).
void startVcd();

// Completes and closes the file and removes the hooks; done at exit.
void finishVcd();

} // namespace kirvan

#endif
