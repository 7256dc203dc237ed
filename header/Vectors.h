// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Test vectors (option -v): apply rows of switch levels, let the circuit
// settle, and check the probes.
//
// The file is plain text. The first line that is neither blank, a comment
// (from "#" to the end of the line) nor a "settle <n>" line names the columns:
// switches by their key character or their label, probes by their label (a
// one-character name is a key first). Every further line is a row with one
// level per column: 0 or 1 for a switch; 0, 1, z (HIZ), u (UNINITIALIZED) or
// x (don't care) for a probe. "settle <n>" sets the settle limit of the rows
// after it (100000 time units before any such line). For grading, "points <n>"
// gives the rows after it that weight (1 before any such line; 0 is allowed),
// and "test <name>" starts a named group of rows (the name is the rest of the
// line; rows before the first such line belong to no named test), and
// "test <name> hidden" one whose levels the students' reports do not show. A header
// line cannot begin with a column named settle, points or test.
//
// Once the circuit has settled from its start, each row in turn toggles the
// switches whose present level differs from the row's, through their own
// callbacks; the circuit runs until it is quiet (nothing queued, nothing
// activated) or until the settle limit has passed since the row was applied,
// and then every probe column is compared with the level at the probe's
// input. Standard output gets "vector <n>: passed" or "vector <n>: failed:
// <probe> expected <level>, got <level> at time <t>" per row, and at the end
// "<N> passed, <M> failed"; rows that the run did not reach count as failed.
#ifndef KIRVAN_VECTORS_H
#define KIRVAN_VECTORS_H

#include <string>
#include <vector>

namespace kirvan {

struct VectorColumn {
  std::string name;
  int component; // the switch bit or the probe
  bool isSwitch;
};

const signed char dontCare = -1;
const unsigned long defaultSettleTime = 100000;

const int maximumPoints = 1000000;

// Which named test a row belongs to, what it weighs, and where it stands.
struct VectorRowPlace {
  int test;   // index into VectorTable::testNames; noTest before the first "test" line
  int points; // the weight of the row
  int line;   // 1-based line of the file
};
const int noTest = -1;

struct VectorTable {
  std::vector<VectorColumn> columns;
  std::vector<unsigned long> settleTimes; // per row
  std::vector<signed char> levels;        // row after row: a SignalValue, or dontCare
  std::vector<VectorRowPlace> places;     // per row
  std::vector<std::string> testNames;     // in the order of the file
  std::vector<bool> hiddenTests;          // per test name
  int numberOfRows() const { return static_cast<int>(settleTimes.size()); }
  signed char level(int row, int column) const { return levels[row * columns.size() + column]; }
};

// Parses the text of a vector file against the netlist of phase two. Every
// problem adds one line "<file>:<line>:<column>: <message>" (or "<file>:
// <message>" for the whole file) to `errors`; true when there is none.
bool parseVectors(const std::string &text, const std::string &fileName, VectorTable &table,
                  std::vector<std::string> &errors);

// The same without a netlist, for tools that grade programs built from the
// file: columns are counted but not resolved (each has component -1), rows
// are checked for their number of levels only, and the levels are dontCare.
bool parseVectorLayout(const std::string &text, const std::string &fileName, VectorTable &table,
                       std::vector<std::string> &errors);

// Reads the file of -v, before the build; an unreadable file is reported and
// ends the process with status 1.
void readVectors();
// Parses what readVectors read, once phase two exists, and installs the
// vectors; problems are reported and end the process with status 1.
void startVectors();
// Makes `table` the vectors to apply and installs the run loop's hooks.
void installVectors(const VectorTable &table);

// Judges the row that has settled and applies the next one (the run loop's
// beforeAdvance hook); after the last row the run ends.
void applyDueVectors();
// Nonzero while rows remain to be judged.
int vectorsPending();

// After the run (once; later calls only return the status): the rows not
// reached and the summary line, which says when the dump is incomplete.
// Returns the exit status the vectors ask for: 0 when every row passed (or
// without -v), else 1.
int reportVectors();

} // namespace kirvan

#endif
