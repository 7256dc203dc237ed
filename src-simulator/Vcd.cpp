// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The value change dump of option -w.
//
// Declarations are written once the tables exist, the initial values when the
// run starts, and then every level change as the run loop applies it. Each
// signal's identifier code and last written level are kept in tables made at
// start-up, so a change costs a few characters of buffered output and nothing
// else.
#include "Vcd.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "OutputFile.h"
#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "RunWatch.h"
#include "cmdLine.h"
#include "iconData.h"

namespace kirvan {

// A blank or any byte outside printable ASCII would end or garble a name in
// the dump, and a leading "$" would read as a keyword.
std::string dumpName(const char *text) {
  std::string name = *text ? text : "unnamed";
  for (char &ch : name)
    if (ch <= ' ' || ch > '~')
      ch = '_';
  if (name[0] == '$')
    name[0] = '_';
  return name;
}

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

// A name already taken gets "_2", "_3", ... before its index in brackets.
std::string uniqueName(const std::string &name, std::set<std::string> &taken) {
  std::string candidate = name;
  const size_t bracket = name.find('[');
  const size_t at = bracket == std::string::npos ? name.size() : bracket;
  for (int repeat = 2; !taken.insert(candidate).second; repeat++)
    candidate = name.substr(0, at) + "_" + std::to_string(repeat) + name.substr(at);
  return candidate;
}

// A handle declared with more than one bit is one vector variable of the
// dump, its bits most significant first. It sits in the innermost scope that
// holds all of its bits; a bit that sits in another scope (driven inside
// another module) is also written there as a one-bit wire of its own.
struct VectorVariable {
  int first;                // serial number of bit 0
  int width;                // number of bits
  std::array<char, 8> code; // its identifier code, after those of the signals
  std::string name;         // the handle's name
  std::string written;      // the value last written, most significant bit first
  bool pending;             // changed since it was last written
};

std::vector<VectorVariable> vectorVariables;
std::vector<int> vectorOfSignal; // per signal: its vector variable, or -1
std::vector<char> ownWire;       // per signal: written as a one-bit wire
std::vector<int> pendingVectors; // the vector variables with pending changes

// A registered name "<name>[<index>]": its name and index; false for others.
bool indexedName(const char *registered, std::string &name, long &index) {
  const char *open = strrchr(registered, '[');
  char *end = nullptr;
  if (!open || open[1] < '0' || open[1] > '9')
    return false;
  index = strtol(open + 1, &end, 10);
  if (end[0] != ']' || end[1] != '\0')
    return false;
  name.assign(registered, open);
  return true;
}

// The handles declared with several bits: runs of consecutive serial numbers
// registered as name[0], name[1], ... with one name.
void findVectorVariables() {
  const int n = phaseTwo->numberOfSignals;
  vectorVariables.clear();
  vectorOfSignal.assign(n, -1);
  std::string name, next;
  long index = 0;
  for (int s = 0; s < n;) {
    int width = 1;
    if (indexedName(phaseTwo->signalNames[s], name, index) && index == 0)
      while (s + width < n && indexedName(phaseTwo->signalNames[s + width], next, index) &&
             next == name && index == width)
        width++;
    if (width > 1) {
      for (int k = 0; k < width; k++)
        vectorOfSignal[s + k] = static_cast<int>(vectorVariables.size());
      const int v = static_cast<int>(vectorVariables.size());
      vectorVariables.push_back(
          {s, width, identifierCode(n + v), name, std::string(width, '\0'), false});
    }
    s += width;
  }
}

void writeVector(VectorVariable &vector) {
  static std::string value; // its room is kept from one write to the next
  value.resize(vector.width);
  for (int k = 0; k < vector.width; k++)
    value[vector.width - 1 - k] = writtenLevels[vector.first + k];
  vector.pending = false;
  if (value == vector.written)
    return;
  vector.written = value;
  fprintf(vcd, "b%s %s\n", value.c_str(), vector.code.data());
}

// Writes the vector variables changed since the last time stamp.
void writePendingVectors() {
  for (int v : pendingVectors)
    writeVector(vectorVariables[v]);
  pendingVectors.clear();
}

void markVector(int s) {
  const int v = vectorOfSignal[s];
  if (v < 0 || vectorVariables[v].pending)
    return;
  vectorVariables[v].pending = true;
  pendingVectors.push_back(v);
}

struct ScopeTree {
  std::vector<std::vector<int>> signals; // per scope: its signals
  std::vector<std::vector<int>> modules; // per scope: the modules directly inside
  std::vector<std::vector<int>> vectors; // per scope: its vector variables
  std::vector<int> parents;              // per scope: the scope around it
  std::vector<int> scopeOfSignal;        // per signal
  // Scope topScope is entry 0, module m entry m + 1.
  std::vector<int> &signalsOf(int scope) { return signals[scope + 1]; }
  std::vector<int> &modulesOf(int scope) { return modules[scope + 1]; }
  std::vector<int> &vectorsOf(int scope) { return vectors[scope + 1]; }
  int &parentOf(int scope) { return parents[scope + 1]; }
  int depthOf(int scope) {
    int depth = 0;
    for (; scope != topScope; scope = parentOf(scope))
      depth++;
    return depth;
  }
  int commonScope(int a, int b) {
    int depthA = depthOf(a), depthB = depthOf(b);
    for (; depthA > depthB; depthA--)
      a = parentOf(a);
    for (; depthB > depthA; depthB--)
      b = parentOf(b);
    while (a != b)
      a = parentOf(a), b = parentOf(b);
    return a;
  }
};

// Places each vector variable, and marks the bits that keep a wire of their own.
void placeVectorVariables(ScopeTree &tree) {
  ownWire.assign(phaseTwo->numberOfSignals, 1);
  for (size_t v = 0; v < vectorVariables.size(); v++) {
    const VectorVariable &vector = vectorVariables[v];
    int scope = tree.scopeOfSignal[vector.first];
    for (int k = 1; k < vector.width; k++)
      scope = tree.commonScope(scope, tree.scopeOfSignal[vector.first + k]);
    tree.vectorsOf(scope).push_back(static_cast<int>(v));
    for (int k = 0; k < vector.width; k++)
      ownWire[vector.first + k] = tree.scopeOfSignal[vector.first + k] != scope;
  }
}

ScopeTree scopeTree() {
  const int n = phaseTwo->numberOfComponents;
  ScopeTree tree;
  tree.signals.resize(n + 1);
  tree.modules.resize(n + 1);
  tree.vectors.resize(n + 1);
  tree.parents.assign(n + 1, topScope);
  const ModulePlaces places = modulePlaces();
  std::vector<int> driver(phaseTwo->numberOfSignals, -1);
  for (int c = 0; c < n; c++) {
    if (isModule(c)) {
      tree.parentOf(c) = enclosingModule(places, c);
      tree.modulesOf(tree.parentOf(c)).push_back(c);
      continue;
    }
    for (int k = 0; k < phaseTwo->numberOfOutputs[c]; k++) {
      int &first = driver[phaseTwo->outputs[c][k]];
      if (first < 0)
        first = c;
    }
  }
  tree.scopeOfSignal.resize(phaseTwo->numberOfSignals);
  for (int s = 0; s < phaseTwo->numberOfSignals; s++) {
    const bool inTop = driver[s] < 0 || phaseTwo->constSignals[s];
    tree.scopeOfSignal[s] = inTop ? topScope : enclosingModule(places, driver[s]);
    tree.signalsOf(tree.scopeOfSignal[s]).push_back(s);
  }
  placeVectorVariables(tree);
  return tree;
}

// The one-bit wires and the vector variables of a scope, by serial number
// (a vector by its bit 0).
void declareVariables(ScopeTree &tree, int scope) {
  std::vector<std::pair<int, int>> variables; // serial number, vector variable or -1
  for (int s : tree.signalsOf(scope))
    if (ownWire[s])
      variables.push_back({s, -1});
  for (int v : tree.vectorsOf(scope))
    variables.push_back({vectorVariables[v].first, v});
  std::sort(variables.begin(), variables.end());
  std::set<std::string> names;
  for (const auto &[s, v] : variables) {
    if (v < 0) {
      fprintf(vcd, "$var wire 1 %s %s $end\n", identifierCodes[s].data(),
              uniqueName(dumpName(phaseTwo->signalNames[s]), names).c_str());
      continue;
    }
    const VectorVariable &vector = vectorVariables[v];
    const std::string range = "[" + std::to_string(vector.width - 1) + ":0]";
    const std::string name = uniqueName(dumpName(vector.name.c_str()) + range, names);
    fprintf(vcd, "$var wire %d %s %s %s $end\n", vector.width, vector.code.data(),
            name.substr(0, name.size() - range.size()).c_str(), range.c_str());
  }
}

void declareScope(ScopeTree &tree, int scope, const std::string &name) {
  fprintf(vcd, "$scope module %s $end\n", name.c_str());
  declareVariables(tree, scope);
  std::set<std::string> scopeNames;
  for (int m : tree.modulesOf(scope))
    declareScope(tree, m, uniqueName(dumpName(phaseTwo->decal[m]), scopeNames));
  fputs("$upscope $end\n", vcd);
}

void stamp(unsigned long t) {
  if (t == lastStamp)
    return;
  writePendingVectors(); // they belong to the time before
  fprintf(vcd, "#%lu\n", t);
  lastStamp = t;
}

// A signal's new level: its own wire at once, its vector variable at the
// next time stamp.
void writeLevel(int s, char level) {
  writtenLevels[s] = level;
  markVector(s);
  if (!ownWire[s])
    return;
  putc(level, vcd);
  fputs(identifierCodes[s].data(), vcd);
  putc('\n', vcd);
}

// Writes the signals whose level differs from the one last written.
void writeChangedLevels() {
  for (int s = 0; s < phaseTwo->numberOfSignals; s++) {
    const char level = levelCharacters[phaseThree->currentSignals[s]];
    if (level != writtenLevels[s])
      writeLevel(s, level);
  }
  writePendingVectors();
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

// The dump goes to a temporary file beside the target, renamed into place
// when it is complete, so that an existing file is only ever replaced by a
// whole dump. Where the file system allows, the temporary file has no name
// until then, so that a process killed outright leaves nothing behind;
// elsewhere it is a hidden file. A target that exists and is not a regular
// file (a device, a pipe) is written directly.
struct DumpFile {
  int fd = -1;
  bool temporary = false;
  bool unnamed = false; // an O_TMPFILE file, kept open until it is named
  std::string target;   // where the complete dump goes (symbolic links resolved)
  std::string pattern;  // its hidden temporary name, "XXXXXX" left for mkstemp
  int error = 0;        // the first write error
};
DumpFile dumpFile;
char temporaryPath[4096] = ""; // for removal from a signal handler

void dumpFailed(int error) {
  if (dumpFile.error)
    return;
  dumpFile.error = error;
  std::cerr << "-w " << vcdPath << ": " << strerror(error) << "\n";
  runFailed();
}

// Once a write has failed, the rest of the dump is dropped.
ssize_t writeDump(void *, const char *data, size_t size) {
  for (size_t written = 0; written < size && !dumpFile.error;) {
    const ssize_t n = write(dumpFile.fd, data + written, size - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      dumpFailed(n < 0 ? errno : EIO);
      break;
    }
    written += n;
  }
  return size;
}

void closeDumpDescriptor() {
  if (close(dumpFile.fd) != 0)
    dumpFailed(errno);
  dumpFile.fd = -1;
}

int closeDump(void *) {
  if (dumpFile.temporary && !dumpFile.error && fsync(dumpFile.fd) != 0)
    dumpFailed(errno);
  if (dumpFile.unnamed)
    return 0; // closed once it has its name, or given up
  closeDumpDescriptor();
  return 0;
}

[[noreturn]] void refuse(const char *fileName, const std::string &reason) {
  refuseOutput("-w", fileName, reason);
}

// An unnamed file in the target's folder, or -1 where the file system has
// none or it could not later be named through /proc.
int openUnnamed() {
  if (access("/proc/self/fd", X_OK) != 0)
    return -1;
  return open(folderOf(dumpFile.target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

int openTemporary(const char *fileName, const OutputTarget &target) {
  dumpFile.target = canonicalPath(fileName);
  dumpFile.pattern = temporaryPattern(dumpFile.target);
  if (dumpFile.pattern.size() >= sizeof temporaryPath)
    refuse(fileName, strerror(ENAMETOOLONG));
  int fd = openUnnamed();
  dumpFile.unnamed = fd >= 0;
  if (!dumpFile.unnamed) {
    strcpy(temporaryPath, dumpFile.pattern.c_str());
    fd = mkstemp(temporaryPath);
  }
  if (fd < 0) {
    temporaryPath[0] = '\0';
    refuse(fileName, strerror(errno));
  }
  fchmod(fd, replacementMode(target));
  dumpFile.temporary = true;
  return fd;
}

// Gives the unnamed file a hidden name beside the target (a fresh one: a
// link never replaces a file), for the rename into place.
bool nameUnnamed() {
  const std::string descriptor = "/proc/self/fd/" + std::to_string(dumpFile.fd);
  for (int attempt = 0; attempt < 100; attempt++) {
    strcpy(temporaryPath, dumpFile.pattern.c_str());
    const int probe = mkstemp(temporaryPath); // a name no one else holds
    if (probe < 0)
      break;
    close(probe);
    unlink(temporaryPath);
    if (linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, temporaryPath, AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno != EEXIST)
      break;
  }
  dumpFailed(errno);
  temporaryPath[0] = '\0';
  return false;
}

void openDumpFile(const char *fileName) {
  const OutputTarget target = checkOutputTarget("-w", fileName);
  dumpFile = DumpFile();
  if (target.exists && !S_ISREG(target.status.st_mode)) {
    dumpFile.fd = open(fileName, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (dumpFile.fd < 0)
      refuse(fileName, strerror(errno));
  } else {
    dumpFile.fd = openTemporary(fileName, target);
  }
  vcd = fopencookie(nullptr, "w", {nullptr, writeDump, nullptr, closeDump});
  if (!vcd)
    refuse(fileName, strerror(errno));
}

// A complete dump takes the target's place; an incomplete one is removed.
void placeDump(bool complete) {
  if (!dumpFile.temporary)
    return;
  complete = complete && !dumpFile.error;
  if (dumpFile.unnamed) {
    if (complete)
      complete = nameUnnamed();
    closeDumpDescriptor(); // an unnamed file that stays so is gone
    dumpFile.unnamed = false;
  }
  if (complete && rename(temporaryPath, dumpFile.target.c_str()) != 0)
    dumpFailed(errno);
  if (temporaryPath[0] && (!complete || dumpFile.error))
    unlink(temporaryPath);
  temporaryPath[0] = '\0';
}

} // namespace

void openVcd(const char *program) {
  static bool finishAtExit = false;
  const char *fileName = vcdFileName;
  if (!fileName)
    return;
  vcdPath = fileName;
  openDumpFile(fileName);
  setvbuf(vcd, vcdBuffer, _IOFBF, sizeof vcdBuffer);
  topScopeName = dumpName(baseNameOf(program).c_str());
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
  findVectorVariables();
  pendingVectors.clear();
  pendingVectors.reserve(vectorVariables.size());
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
  if (declared)
    writePendingVectors();
  fclose(vcd); // its errors are the dump's write errors
  vcd = nullptr;
  placeDump(declared);
}

bool vcdIncomplete() {
  return dumpFile.error != 0;
}

void abandonVcd() {
  if (temporaryPath[0])
    unlink(temporaryPath);
}

} // namespace kirvan
