// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The value change dump of option -w.
//
// Declarations are written once the tables exist, the initial values when the
// run starts, and then every level change as the run loop applies it. Each
// signal's identifier code and last written level are kept in tables made at
// start-up, so a change costs a few characters of buffered output and nothing
// else.
#include "Vcd.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <vector>

#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "cmdLine.h"
#include "iconData.h"

namespace kirvan {

namespace {

FILE *vcd = nullptr;
std::string vcdPath;
std::string topScopeName; // the program's file name
char vcdBuffer[1 << 16];
bool declared = false; // the declarations are written
bool dumped = false;   // the initial values are written
unsigned long lastStamp = 0;
unsigned long restartOffset = 0; // dump time of the present run's time zero

// Identifier codes are numbers written in the 94 printable characters.
const int codeBase = '~' - '!' + 1;
std::vector<std::array<char, 8>> identifierCodes;
std::vector<char> writtenLevels;

// Indexed by SignalValue.
const char levelCharacters[] = {'0', 'x', 'x', 'z', '1'};

const int topScope = -1;

std::array<char, 8> identifierCode(int serial) {
  std::array<char, 8> code{};
  int length = 0;
  do {
    code[length++] = static_cast<char>('!' + serial % codeBase);
    serial /= codeBase;
  } while (serial > 0);
  return code;
}

bool isModule(int c) {
  return phaseTwo->iconArrays[c] == rectIcon && phaseTwo->outputOverloadable[c] &&
         !phaseTwo->logicEvaluate[c];
}

// The first `parts` dot-separated parts of a position.
std::string leadingParts(const char *position, int parts) {
  const char *end = position;
  for (int k = 0; *end && k < parts; k++) {
    if (k > 0)
      end++; // the point
    while (*end && *end != '.')
      end++;
  }
  return std::string(position, end);
}

// Modules by graphic level and position, each list in registration order.
using ModulePlaces = std::map<std::pair<int, std::string>, std::vector<int>>;

ModulePlaces modulePlaces() {
  ModulePlaces places;
  for (int c = 0; c < phaseTwo->numberOfComponents; c++)
    if (isModule(c))
      places[{phaseTwo->graphicLevel[c], phaseTwo->rcpos[c]}].push_back(c);
  return places;
}

// The innermost module around component c: at a lower level, at the leading
// part of c's position, and of the modules there the last one registered
// before c (a sub-circuit registers its module first, then its contents).
int enclosingModule(const ModulePlaces &places, int c) {
  for (int level = phaseTwo->graphicLevel[c] - 1; level >= 1; level--) {
    const auto found = places.find({level, leadingParts(phaseTwo->rcpos[c], level)});
    if (found == places.end())
      continue;
    int module = found->second.front();
    for (int m : found->second)
      if (m < c)
        module = m;
    return module;
  }
  return topScope;
}

// Blanks would end a name in the dump.
std::string dumpName(const char *text) {
  std::string name = *text ? text : "unnamed";
  for (char &ch : name)
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r')
      ch = '_';
  return name;
}

// A name already taken gets "_2", "_3", ... before its index in brackets.
std::string uniqueName(const std::string &name, std::set<std::string> &taken) {
  std::string candidate = name;
  const size_t bracket = name.find('[');
  const size_t at = bracket == std::string::npos ? name.size() : bracket;
  for (int repeat = 2; !taken.insert(candidate).second; repeat++)
    candidate = name.substr(0, at) + "_" + std::to_string(repeat) + name.substr(at);
  return candidate;
}

struct ScopeTree {
  std::vector<std::vector<int>> signals; // per scope: its signals
  std::vector<std::vector<int>> modules; // per scope: the modules directly inside
  // Scope topScope is entry 0, module m entry m + 1.
  std::vector<int> &signalsOf(int scope) { return signals[scope + 1]; }
  std::vector<int> &modulesOf(int scope) { return modules[scope + 1]; }
};

ScopeTree scopeTree() {
  const int n = phaseTwo->numberOfComponents;
  ScopeTree tree;
  tree.signals.resize(n + 1);
  tree.modules.resize(n + 1);
  const ModulePlaces places = modulePlaces();
  std::vector<int> driver(phaseTwo->numberOfSignals, -1);
  for (int c = 0; c < n; c++) {
    if (isModule(c)) {
      tree.modulesOf(enclosingModule(places, c)).push_back(c);
      continue;
    }
    for (int k = 0; k < phaseTwo->numberOfOutputs[c]; k++) {
      int &first = driver[phaseTwo->outputs[c][k]];
      if (first < 0)
        first = c;
    }
  }
  for (int s = 0; s < phaseTwo->numberOfSignals; s++) {
    const bool inTop = driver[s] < 0 || phaseTwo->constSignals[s];
    tree.signalsOf(inTop ? topScope : enclosingModule(places, driver[s])).push_back(s);
  }
  return tree;
}

void declareScope(ScopeTree &tree, int scope, const std::string &name) {
  fprintf(vcd, "$scope module %s $end\n", name.c_str());
  std::set<std::string> signalNames;
  for (int s : tree.signalsOf(scope))
    fprintf(vcd, "$var wire 1 %s %s $end\n", identifierCodes[s].data(),
            uniqueName(dumpName(phaseTwo->signalNames[s]), signalNames).c_str());
  std::set<std::string> scopeNames;
  for (int m : tree.modulesOf(scope))
    declareScope(tree, m, uniqueName(dumpName(phaseTwo->decal[m]), scopeNames));
  fputs("$upscope $end\n", vcd);
}

void stamp(unsigned long t) {
  if (t == lastStamp)
    return;
  fprintf(vcd, "#%lu\n", t);
  lastStamp = t;
}

void writeLevel(int s, char level) {
  putc(level, vcd);
  fputs(identifierCodes[s].data(), vcd);
  putc('\n', vcd);
  writtenLevels[s] = level;
}

// Writes the signals whose level differs from the one last written.
void writeChangedLevels() {
  for (int s = 0; s < phaseTwo->numberOfSignals; s++) {
    const char level = levelCharacters[phaseThree->currentSignals[s]];
    if (level != writtenLevels[s])
      writeLevel(s, level);
  }
}

void dumpInitialLevels() {
  fputs("#0\n$dumpvars\n", vcd);
  writeChangedLevels();
  fputs("$end\n", vcd);
  dumped = true;
}

void runStarted() {
  if (!dumped) {
    dumpInitialLevels();
    return;
  }
  restartOffset = lastStamp + 1;
  stamp(restartOffset);
  fputs("$comment restart $end\n", vcd);
  writeChangedLevels();
}

void levelApplied(int s, SignalValue value) {
  const char level = levelCharacters[value];
  if (level == writtenLevels[s])
    return;
  stamp(restartOffset + phaseFour->time);
  writeLevel(s, level);
}

std::string baseName(const char *path) {
  const char *slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

} // namespace

void openVcd(const char *program) {
  static bool finishAtExit = false;
  const char *fileName = vcdFileName;
  if (!fileName)
    return;
  vcd = fopen(fileName, "w");
  if (!vcd) {
    std::cerr << "-w " << fileName << ": " << strerror(errno) << "\n";
    exit(1);
  }
  setvbuf(vcd, vcdBuffer, _IOFBF, sizeof vcdBuffer);
  vcdPath = fileName;
  topScopeName = dumpName(baseName(program).c_str());
  declared = dumped = false;
  lastStamp = restartOffset = 0;
  if (!finishAtExit)
    atexit(finishVcd);
  finishAtExit = true;
}

void startVcd() {
  if (!vcd)
    return;
  identifierCodes.resize(phaseTwo->numberOfSignals);
  for (int s = 0; s < phaseTwo->numberOfSignals; s++)
    identifierCodes[s] = identifierCode(s);
  // No level is written yet: every first level differs.
  writtenLevels.assign(phaseTwo->numberOfSignals, '\0');
  fputs("$version Kirvan logic simulator $end\n", vcd);
  fprintf(vcd, "$comment %s: one time unit of the simulator per ns $end\n", topScopeName.c_str());
  fputs("$timescale 1ns $end\n", vcd);
  ScopeTree tree = scopeTree();
  declareScope(tree, topScope, topScopeName);
  fputs("$enddefinitions $end\n", vcd);
  declared = true;
  runHooks.runStarted = runStarted;
  runHooks.levelApplied = levelApplied;
}

void finishVcd() {
  if (!vcd)
    return;
  runHooks.runStarted = nullptr;
  runHooks.levelApplied = nullptr;
  // A run that never started leaves the levels the tables began with.
  if (declared && !dumped)
    dumpInitialLevels();
  const bool written = fclose(vcd) == 0;
  vcd = nullptr;
  if (!declared)
    remove(vcdPath.c_str());
  else if (!written)
    std::cerr << "-w " << vcdPath << ": " << strerror(errno) << "\n";
}

} // namespace kirvan
