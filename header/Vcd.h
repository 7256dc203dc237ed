// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The run as an IEEE 1364 Value Change Dump (option -w).
//
// One scope per Module instance, named by its decal and nested as the
// designations nest; a signal is declared in the scope of the module around
// the component that drives it (undriven and constant signals in the top
// scope, named after the program). A handle declared with several bits is
// one vector variable, most significant bit first ("$var wire 4 <id> d [3:0]
// $end"), in the innermost scope that holds all its bits; a bit driven in
// another scope is also a one-bit wire there. One simulator time unit is
// written as 1 ns. ZERO is 0, ONE 1, XXX and UNINITIALIZED x, HIZ z. A
// restart continues the dump one unit after its last time stamp, so time
// stamps never decrease.
#ifndef KIRVAN_VCD_H
#define KIRVAN_VCD_H

#include <string>

namespace kirvan {

// Opens the dump of -w for writing, before the build. A file that cannot be
// written, a folder, the file of -v and the program itself are refused with a
// message and end the process with status 1. The dump is written beside the
// target and takes its place when finished, at the latest at process exit;
// when the build never got as far as the declarations, or a write failed, the
// target is left as it was. A write error is reported once, naming the file
// and the reason, and makes the run fail.
void openVcd(const char *programName);

// Writes the declarations from the tables of phase two and installs the run
// loop's hooks; the initial values follow when the run starts (or at the end,
// when no run started).
void startVcd();

// Completes and closes the file, puts it in place and removes the hooks; done
// at exit if not before.
void finishVcd();

// After finishVcd: a write of the dump failed.
bool vcdIncomplete();

// Removes an unfinished dump; safe in a signal handler.
void abandonVcd();

// A name as the dump writes it: printable, without blanks, not a keyword.
std::string dumpName(const char *text);

} // namespace kirvan

#endif
