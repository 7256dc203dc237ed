// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Test vectors of option -v: the file is parsed into a table of columns and
// levels before the run; during the run a small state machine walks the rows:
// settle, judge, apply the next row.
#include "Vectors.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "RunWatch.h"
#include "Vcd.h"
#include "cmdLine.h"
#include "ssiRT.h"

namespace kirvan {

namespace {

// Filled by readVectors and parsed later by startVectors, because resolving column names needs the
// components in phaseTwo.
std::string fileText;

VectorTable vectors;
int currentRow = -1; // the row applied last; -1 while the circuit settles from its start
// An absolute simulation time, not a duration: the latest moment the current row may still wait
// for events.
unsigned long settleDeadline = 0;
int passed = 0;
int failed = 0;
bool finished = false;
bool reported = false; // the summary is written

struct Token {
  std::string text;
  int column; // 1-based position in the line
};

// Cuts a line at its first '#' and splits the rest at blanks, tabs and carriage returns. The
// std::min calls turn npos into the end of the text, so a line without '#' is read whole. A blank
// or pure comment line gives an empty list.
std::vector<Token> tokensOf(const std::string &line) {
  std::vector<Token> tokens;
  const size_t end = std::min(line.find('#'), line.size());
  size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r", at);
    if (at >= end)
      return tokens;
    const size_t stop = std::min(line.find_first_of(" \t\r#", at), end);
    tokens.push_back({line.substr(at, stop - at), static_cast<int>(at) + 1});
    at = stop;
  }
}

std::string quoted(const std::string &text) {
  return "\"" + printableAscii(text) + "\"";
}

std::string plural(size_t n, const char *what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Made afresh for each line; it holds references, so it must not outlive the file name and the
// error list. Messages read file:line:column: text.
struct Place {
  const std::string &fileName;
  std::vector<std::string> &errors;
  int line;
  void report(int column, const std::string &message) const {
    errors.push_back(fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                     message);
  }
};

// A switch is known by its event handler, so a component with another handler is refused even if a
// key activates it.
bool isSwitch(int c) {
  return phaseTwo->xEventTriggered[c] == toggleSwitch;
}

bool isProbe(int c) {
  return phaseTwo->drawDynamic[c] == probe;
}

// A switch's decal is its key, a colon and its label, unless its designation
// gave it another decal.
std::string switchLabel(int c) {
  const char *decal = phaseTwo->decal[c];
  // "a:Reset" gives "Reset", while "Reset" comes back whole. Testing decal[0] first keeps an empty
  // decal from being read past its terminator.
  return decal[0] && decal[1] == ':' ? decal + 2 : decal;
}

// The first switch entered with the key, as the keyboard finds it; -1 if none.
int switchWithKey(const std::string &name) {
  if (name.size() != 1)
    return -1;
  for (int i = 0; i < phaseTwo->numberOfSwitches; i++) {
    const int c = phaseTwo->activationsFromWindow[i][1];
    if (phaseTwo->activationsFromWindow[i][0] == name[0] && isSwitch(c))
      return c;
  }
  return -1;
}

std::vector<int> componentsLabelled(const std::string &name, bool (*kind)(int),
                                    std::string (*label)(int)) {
  std::vector<int> found;
  for (int c = 0; c < phaseTwo->numberOfComponents; c++)
    if (kind(c) && label(c) == name)
      found.push_back(c);
  return found;
}

std::string probeLabel(int c) {
  return phaseTwo->decal[c];
}

std::string count(size_t n, const char *what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "es");
}

// Resolves one header name; false with a message when it names no single
// switch or probe.
bool resolveColumn(const std::string &name, VectorColumn &column, std::string &problem) {
  column.name = name;
  column.component = switchWithKey(name);
  column.isSwitch = true;
  if (column.component >= 0)
    return true;
  const std::vector<int> switches = componentsLabelled(name, isSwitch, switchLabel);
  const std::vector<int> probes = componentsLabelled(name, isProbe, probeLabel);
  if (switches.empty() && probes.empty()) {
    problem = "unknown column " + quoted(name) +
              ": no switch has that key or label, and no probe that label";
    return false;
  }
  if (!switches.empty() && !probes.empty()) {
    problem = "column " + quoted(name) + " names both a switch and a probe";
    return false;
  }
  if (switches.size() > 1) {
    problem = "column " + quoted(name) + " names " + count(switches.size(), "switch") +
              "; name each by its key";
    return false;
  }
  if (probes.size() > 1) {
    problem = "column " + quoted(name) + " names " + std::to_string(probes.size()) + " probes";
    return false;
  }
  column.isSwitch = !switches.empty();
  column.component = column.isSwitch ? switches[0] : probes[0];
  return true;
}

using ColumnResolver = bool (*)(const std::string &, VectorColumn &, std::string &);

// Without a netlist every name is taken as it stands.
bool unresolvedColumn(const std::string &name, VectorColumn &column, std::string &) {
  column = VectorColumn{name, -1, false};
  return true;
}

// The names the file has used so far, so that a repeated one is found in
// constant time however long the file.
struct NamesSeen {
  std::unordered_set<std::string> columns;
  std::unordered_map<std::string, int> tests; // name to index in testNames
};

void parseHeader(const std::vector<Token> &tokens, const Place &place, ColumnResolver resolve,
                 VectorTable &table, NamesSeen &seen) {
  for (const Token &token : tokens) {
    VectorColumn column{token.text, -1, false};
    std::string problem;
    if (!seen.columns.insert(token.text).second)
      place.report(token.column, "column " + quoted(token.text) + " is named twice");
    else if (!resolve(token.text, column, problem))
      place.report(token.column, problem);
    table.columns.push_back(column); // a refused column keeps its place for the rows
  }
}

// Level letters of the file and of the messages.
const char *const levelLetters = "0uxz1"; // indexed by SignalValue

// Leaves level untouched when it returns false, so the caller's default stands. A switch takes 0
// or 1, since it can be driven to nothing else.
bool levelOfLetter(char letter, bool forSwitch, signed char &level) {
  if (forSwitch && letter != '0' && letter != '1')
    return false;
  // This must come before the lookup: 'x' also stands in levelLetters at index 2, but in a file it
  // means that the level is not compared.
  if (letter == 'x') {
    level = dontCare;
    return true;
  }
  const char *found = strchr(levelLetters, letter);
  // strchr also finds the terminating zero, so a zero byte in the file has to be refused
  // separately.
  if (!found || letter == '\0')
    return false;
  // The position in the string is the signal value: 'z' gives 3 and '1' gives 4.
  level = static_cast<signed char>(found - levelLetters);
  return true;
}

void parseRow(const std::vector<Token> &tokens, const Place &place, unsigned long settle,
              VectorTable &table) {
  const size_t columns = table.columns.size();
  if (tokens.size() != columns) {
    // Points at the first surplus level, or just behind the last one when some are missing.
    // tokens.back() relies on the caller having skipped empty lines.
    const int at = tokens.size() > columns
                       ? tokens[columns].column
                       : tokens.back().column + static_cast<int>(tokens.back().text.size());
    place.report(at, "expected " + plural(columns, "level") + ", found " +
                         std::to_string(tokens.size()));
  }
  // Adds exactly one level per column whatever the line holds, so the rows stay equally long.
  // Missing or refused levels become dontCare, and surplus ones are ignored.
  for (size_t k = 0; k < columns; k++) {
    signed char level = dontCare;
    if (k < tokens.size()) {
      const VectorColumn &column = table.columns[k];
      const Token &token = tokens[k];
      const bool fits =
          token.text.size() == 1 && levelOfLetter(token.text[0], column.isSwitch, level);
      // A column without a component was either refused in the header, and reported there, or
      // never looked up, so its levels draw no message.
      if (!fits && column.component >= 0)
        place.report(token.column, "level " + quoted(token.text) + " does not fit " +
                                       (column.isSwitch ? "switch" : "probe") + " column " +
                                       quoted(column.name) +
                                       (column.isSwitch ? ": 0 or 1" : ": 0, 1, x, z or u"));
    }
    table.levels.push_back(level);
  }
  table.settleTimes.push_back(settle);
}

// "settle <n>" with n a whole number from 1 to the latest time.
void parseSettle(const std::vector<Token> &tokens, const Place &place, unsigned long &settle) {
  const char *text = tokens.size() == 2 ? tokens[1].text.c_str() : "";
  char *end = nullptr;
  errno = 0;
  // The digit test comes first because strtoul would also accept a sign and wrap "-1" to a huge
  // number. Without a leading digit end stays null, but value is then 0 and the next test stops
  // before reading *end.
  const unsigned long value = text[0] >= '0' && text[0] <= '9' ? strtoul(text, &end, 10) : 0;
  if (value == 0 || *end != '\0' || errno == ERANGE || value > latestTime) {
    // Chooses the word to blame: "settle" alone points at itself, "settle abc" at "abc", and
    // "settle 5 6" at the surplus "6".
    const Token &at = tokens[std::min(tokens.size() - 1, size_t{2})];
    place.report(at.column,
                 "settle needs one whole number from 1 to " + std::to_string(latestTime));
    return;
  }
  settle = value;
}

// The grading lines "points <n>" and "test <name>": what the rows after them
// weigh and which named test they belong to.
struct RowGroup {
  int test = noTest;
  int points = 1;
};

void parsePoints(const std::vector<Token> &tokens, const Place &place, RowGroup &group) {
  const char *text = tokens.size() == 2 ? tokens[1].text.c_str() : "";
  char *end = nullptr;
  errno = 0;
  // Zero points are allowed, so -1 marks a missing or malformed number here; it also ends the next
  // test before the null end is read.
  const long value = text[0] >= '0' && text[0] <= '9' ? strtol(text, &end, 10) : -1;
  if (value < 0 || value > maximumPoints || *end != '\0' || errno == ERANGE) {
    const Token &at = tokens[std::min(tokens.size() - 1, size_t{2})];
    place.report(at.column,
                 "points needs one whole number from 0 to " + std::to_string(maximumPoints));
    return;
  }
  group.points = static_cast<int>(value);
}

// The name is the rest of the line, comment and outer blanks removed.
void parseTestName(const std::string &line, const std::vector<Token> &tokens, const Place &place,
                   VectorTable &table, NamesSeen &seen, RowGroup &group) {
  if (tokens.size() < 2) {
    place.report(tokens[0].column + 4, "test needs a name");
    return;
  }
  // A last word "hidden" (after a name) keeps the test's levels and
  // messages from the students' reports.
  const bool hidden = tokens.size() > 2 && tokens.back().text == "hidden";
  const Token &last = tokens[tokens.size() - 1 - hidden];
  const size_t from = tokens[1].column - 1;
  const std::string name = line.substr(from, last.column - 1 + last.text.size() - from);
  const auto [earlier, added] =
      seen.tests.try_emplace(name, static_cast<int>(table.testNames.size()));
  group.test = earlier->second;
  if (!added) {
    place.report(tokens[1].column, "test " + quoted(name) + " is named twice");
    return;
  }
  table.testNames.push_back(name);
  table.hiddenTests.push_back(hidden);
}

char letterOf(SignalValue level) {
  return levelLetters[level];
}

// A switch is read at its first output and a probe at its first data input. The component indexes
// the tables directly, so it must be resolved, not -1.
SignalValue levelAt(int c, bool isSwitchColumn) {
  return phaseThree
      ->currentSignals[isSwitchColumn ? phaseTwo->outputs[c][0] : phaseTwo->dataInputs[c][0]];
}

// The summary says when the dump of the run is not whole.
std::string dumpNote() {
  return vcdIncomplete() ? "; the dump is incomplete" : "";
}

// Compares the probe columns with the current signals; switch columns are inputs and are passed
// over. The first mismatch ends the row, so a row counts once as passed or failed however many
// probes differ.
void judge(int row) {
  for (size_t k = 0; k < vectors.columns.size(); k++) {
    const VectorColumn &column = vectors.columns[k];
    const signed char expected = vectors.level(row, static_cast<int>(k));
    if (column.isSwitch || expected == dontCare)
      continue;
    const SignalValue got = levelAt(column.component, false);
    if (got != expected) {
      std::cout << "vector " << row + 1 << ": failed: " << column.name << " expected "
                << letterOf(static_cast<SignalValue>(expected)) << ", got " << letterOf(got)
                << " at time " << phaseFour->time << "\n";
      failed++;
      return;
    }
  }
  std::cout << "vector " << row + 1 << ": passed\n";
  passed++;
}

void apply(int row) {
  for (size_t k = 0; k < vectors.columns.size(); k++) {
    const VectorColumn &column = vectors.columns[k];
    const int c = column.component;
    // The handler toggles, so it may be called only when the switch differs from the wanted level;
    // calling it on a match would flip the switch away.
    if (column.isSwitch && levelAt(c, true) != vectors.level(row, static_cast<int>(k)))
      phaseTwo->xEventTriggered[c](c);
  }
  const unsigned long now = phaseFour->time;
  const unsigned long settle = vectors.settleTimes[row];
  // Compares with the time left instead of adding first, so the sum cannot overflow. With 10 units
  // left before latestTime and a settle time of 50, the deadline becomes latestTime.
  settleDeadline = now >= latestTime || settle > latestTime - now ? latestTime : now + settle;
}

// Quiet, or nothing queued up to the deadline: then time moves to whichever
// comes first, the deadline or the next event.
bool settled() {
  if (phaseFour->eventQueue.isEmpty())
    return true;
  // An event exactly at the deadline still belongs to the row. With the deadline at 150, an event
  // at 150 keeps the row waiting, while one at 180 lets time move to 150 and the row be judged
  // there.
  if (phaseFour->eventQueue.minTime() <= settleDeadline)
    return false;
  if (settleDeadline > phaseFour->time)
    phaseFour->time = settleDeadline;
  return true;
}

// False with errno set when the file cannot be opened or read (a folder
// opens, but does not read).
bool readWholeFile(const char *fileName, std::string &text) {
  const int fd = open(fileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  text.clear();
  char block[1 << 16];
  ssize_t n;
  while ((n = read(fd, block, sizeof block)) != 0) {
    // A read interrupted by a signal is simply repeated.
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      // close may overwrite errno, which readVectors prints, so the cause of the failed read is
      // kept across it.
      const int error = errno;
      close(fd);
      errno = error;
      return false;
    }
    text.append(block, n);
  }
  close(fd);
  return true;
}

} // namespace

namespace {

bool parseVectorText(const std::string &text, const std::string &fileName, ColumnResolver resolve,
                     VectorTable &table, std::vector<std::string> &errors) {
  table = VectorTable();
  const size_t errorsBefore = errors.size();
  const char byteOrderMark[] = "\xEF\xBB\xBF";
  std::istringstream lines(text.compare(0, 3, byteOrderMark) == 0 ? text.substr(3) : text);
  std::string line;
  unsigned long settle = defaultSettleTime;
  RowGroup group;
  NamesSeen seen;
  bool header = false;
  for (int number = 1; std::getline(lines, line); number++) {
    const std::vector<Token> tokens = tokensOf(line);
    const Place place{fileName, errors, number};
    if (tokens.empty())
      continue;
    const std::string &first = tokens[0].text;
    const bool directive = first == "settle" || first == "points" || first == "test";
    if (first == "settle")
      parseSettle(tokens, place, settle);
    else if (first == "points")
      parsePoints(tokens, place, group);
    else if (first == "test")
      parseTestName(line, tokens, place, table, seen, group);
    else if (!header)
      parseHeader(tokens, place, resolve, table, seen);
    else {
      parseRow(tokens, place, settle, table);
      table.places.push_back({group.test, group.points, number});
    }
    header = header || !directive;
  }
  if (!header)
    errors.push_back(fileName + ": no header line naming the columns");
  else if (table.numberOfRows() == 0)
    errors.push_back(fileName + ": no vectors after the header line");
  return errors.size() == errorsBefore;
}

} // namespace

bool parseVectors(const std::string &text, const std::string &fileName, VectorTable &table,
                  std::vector<std::string> &errors) {
  return parseVectorText(text, fileName, resolveColumn, table, errors);
}

bool parseVectorLayout(const std::string &text, const std::string &fileName, VectorTable &table,
                       std::vector<std::string> &errors) {
  return parseVectorText(text, fileName, unresolvedColumn, table, errors);
}

void readVectors() {
  if (!vectorsFileName)
    return;
  if (keyScriptText) {
    std::cerr << "-k and -v cannot be used together\n";
    exit(1);
  }
  if (!readWholeFile(vectorsFileName, fileText)) {
    std::cerr << "-v " << vectorsFileName << ": " << strerror(errno) << "\n";
    exit(1);
  }
}

void startVectors() {
  if (!vectorsFileName)
    return;
  VectorTable table;
  std::vector<std::string> errors;
  // All errors of the file are printed before the exit, and a table with errors is never
  // installed.
  if (!parseVectors(fileText, vectorsFileName, table, errors)) {
    for (const std::string &error : errors)
      std::cerr << error << "\n";
    exit(1);
  }
  installVectors(table);
}

// Copies the table and resets the counters and flags, so a second call starts again at the first
// row.
void installVectors(const VectorTable &table) {
  vectors = table;
  currentRow = -1;
  // Before any row is applied the circuit gets the first row's settle time to come to rest from
  // its start.
  settleDeadline = vectors.numberOfRows() > 0 ? vectors.settleTimes[0] : 0;
  passed = failed = 0;
  finished = reported = false;
  runHooks.beforeAdvance = applyDueVectors;
  runHooks.inputPending = vectorsPending;
}

// Takes at most one step per call. With two rows the steps are: apply the first; judge the first
// and apply the second; judge the second and end the run. Judging has to come before applying,
// because the new switch levels may disturb the signals being compared.
void applyDueVectors() {
  if (finished || done || reStart || !settled())
    return;
  if (currentRow >= 0)
    judge(currentRow);
  currentRow++;
  if (currentRow == vectors.numberOfRows()) {
    finished = true;
    done = 1;
    return;
  }
  apply(currentRow);
}

int vectorsPending() {
  // Stays 1 while rows remain, even with an empty event queue, since applying the next row can
  // bring new events.
  return !finished;
}

// Returns 1 if any row failed, otherwise 0. Later calls return the same result without printing
// the summary again.
int reportVectors() {
  if (!vectorsFileName || reported)
    return failed > 0 ? 1 : 0;
  reported = true;
  const unsigned long end = phaseFour ? phaseFour->time : 0;
  // currentRow was applied but not yet judged, so it fails along with the rows never reached. If
  // the run stops at currentRow 2 of five rows, vectors 3, 4 and 5 are reported.
  for (int row = currentRow < 0 ? 0 : currentRow; !finished && row < vectors.numberOfRows();
       row++) {
    std::cout << "vector " << row + 1 << ": failed: the run ended at time " << end << "\n";
    failed++;
  }
  finished = true;
  std::cout << passed << " passed, " << failed << " failed" << dumpNote() << "\n";
  return failed > 0 ? 1 : 0;
}

} // namespace kirvan
