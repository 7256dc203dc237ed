// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The files a run writes at the user's request: the dump (-w), the
// schematic picture (-s) and the netlist (-n). Each is checked before the
// build, so that a folder, the file of -v, the netlist kirvan-run reads, the
// program itself, another output and a file the user may not write are
// refused at once rather than after a long run; and a file is only ever
// replaced by a complete one, written beside it and renamed.
#ifndef KIRVAN_OUTPUT_FILE_H
#define KIRVAN_OUTPUT_FILE_H

#include <string>
#include <sys/stat.h>

namespace kirvan {

// The netlist file kirvan-run reads, null in a circuit program: no output
// replaces it.
extern const char *netlistInputFileName;

// "<option> <file>: <reason>" on standard error, then the program ends with
// status 1.
[[noreturn]] void refuseOutput(const char *option, const char *fileName, const std::string &reason);

// What stands at an output's place now.
struct OutputTarget {
  bool exists = false;
  struct stat status {};
};

// Refuses (see refuseOutput) a file that must not be written; otherwise
// returns what is there.
OutputTarget checkOutputTarget(const char *option, const char *fileName);

// The path with its folder (and the file itself, when it exists) resolved,
// so that two spellings of one place compare equal.
std::string canonicalPath(const char *path);

// The hidden name beside a place that its temporary file takes, "XXXXXX"
// left for mkstemp.
std::string temporaryPattern(const std::string &place);

// The folder of a path ("." for a bare name) and its last component.
std::string folderOf(const std::string &path);
std::string baseNameOf(const char *path);

// The mode a new file gets, or the mode of the file it replaces.
mode_t replacementMode(const OutputTarget &target);

// Puts `text` in the file: through a temporary file beside it and a rename
// when it is a regular file or does not exist, directly otherwise (a device,
// a pipe). False, with errno set, when it could not; an earlier file then
// stays as it was.
bool replaceWithText(const char *fileName, const std::string &text);

} // namespace kirvan

#endif
