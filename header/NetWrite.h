// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Writing the elaborated netlist (-n) as a JSON file: what every signal and
// component registration recorded, so that kirvan-run can register the same
// circuit again without its program (docs/netlist.md).
#ifndef KIRVAN_NETWRITE_H
#define KIRVAN_NETWRITE_H

#include <string>

namespace kirvan {

// The netlist text of the collected lists. A component of a kind the library
// does not know, or a text that is not UTF-8, ends the process with status 1
// and its located message.
std::string netlistText(const char *program);

// Writes netlistText to the file, replacing it only by a complete one; does
// nothing when the build counted fatal diagnostics (the program stops after
// the build then). A failed write ends the process with status 1.
void writeNetlist(const char *fileName, const char *program);

} // namespace kirvan

#endif
