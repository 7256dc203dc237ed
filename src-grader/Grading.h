// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Grading one submission: build it against the library in a fresh working
// folder, run it once with -n netlist.json -E to write its netlist, run the
// netlist once per suite file with the library's own runner (-X -v), and
// turn what happened into a verdict, row results and a score. Nothing the
// student's program prints is read as a verdict.
#ifndef KIRVAN_GRADE_GRADING_H
#define KIRVAN_GRADE_GRADING_H

#include <string>
#include <sys/types.h>
#include <vector>

#include "Sandbox.h"
#include "Vectors.h"

using kirvan::noTest;
using kirvan::parseVectorLayout;
using kirvan::VectorRowPlace;
using kirvan::VectorTable;

struct SuiteFile {
  std::string path;   // as given
  std::string name;   // file name
  std::string stem;   // file name without ".vectors"
  VectorTable layout; // rows, points and tests, read without a netlist
};

struct GradeSettings {
  std::vector<SuiteFile> suite;
  std::string resultsFolder;
  std::string workFolder;   // an absolute folder every slot's user can pass through
  int timeout = 60;         // wall seconds per run
  int compileTimeout = 120; // wall seconds per build
  long memoryBytes = 1024L << 20;
  long compileMemoryBytes = 2048L << 20;
  long outputBytes = 64L << 20;          // each file of a run
  long compileOutputBytes = 1024L << 20; // each file of a build: a program with its debug data
  int processes = 64;
  bool keepWaveforms = false;
  bool keepPictures = false;       // the schematic at the end of each run, as SVG
  std::string includeFolder;       // the library's headers, copied into the work folder
  std::string library;             // the library archive, copied likewise
  std::string checker;             // kirvan-run, which runs a netlist, copied likewise
  bool allowOwnComponents = false; // grade those in the student's own process
};

struct Submission {
  std::string name;                 // the student
  std::vector<std::string> files;   // what is copied into the build folder
  std::vector<std::string> sources; // the file names of the .cpp files among them
  std::string refusal;              // the verdict when it is not graded at all (a link, say)
};

struct RowResult {
  bool passed = false;
  std::string message; // why it failed
};

struct RunResult {
  std::string verdict;         // empty when the run went through its rows
  std::vector<RowResult> rows; // one per row of the suite file
  std::string trace;           // the first lines of standard error
  bool graderFailed = false;   // the grader could not run it: not the student's doing
};

struct StudentResult {
  std::string name;
  std::string verdict;      // the one line of every report
  std::string buildLog;     // the compiler's messages
  std::string netlistTrace; // what the program wrote on standard error writing its netlist
  std::string ownKind;      // "<file>:<line>" of a component kind of its own
  bool built = false;
  bool graderFailed = false; // the verdict is the grader's failure, not the student's
  int passedRows = 0, rows = 0;
  long score = 0, maxScore = 0;
  double seconds = 0;          // building and running
  std::vector<RunResult> runs; // one per suite file, when built
};

const int traceLines = 200;

StudentResult gradeSubmission(const Sandbox &sandbox, int slot, const GradeSettings &settings,
                              const Submission &submission);

// Copies a regular file (never what a link points to) and sets its mode.
bool copyFile(const std::string &from, const std::string &to, mode_t mode);

// Why a student's file cannot be taken as theirs: "contains a link: <name>"
// for a symbolic link or a file with more than one hard link (it may be
// another student's), or "" when it is a file of its own.
std::string linkRefusal(const std::string &path);

// Removes a tree, without following its links.
void removeTree(const std::string &path);

// The first compiler error, with its place, from the compiler's messages;
// at most 400 bytes of it, and "..." after them.
std::string firstCompilerError(const std::string &messages);

// Reads "vector <n>: passed" and "vector <n>: failed: <why>" lines into rows;
// true when the summary line "<N> passed, <M> failed" is there (a remark
// after a ";" may follow it).
bool readRowVerdicts(const std::string &output, std::vector<RowResult> &rows);

#endif
