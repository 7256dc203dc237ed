// Copyright the Kirvan developers. MIT licence: see LICENSE.
// One submission, built and run. Its working folder lives in the grading
// run's work folder and is removed when the submission is done; the build
// folder and each run folder are writable by the submission, the copies of
// its sources and of the suite files are not.
//
// Each build also compiles a small support unit of the grader's own, which
// tells the grader two things the program's status cannot: that memory ran
// out (through the allocator's new handler), and the simulation time when
// the wall time is up (through an alarm set to the timeout).
#include "Grading.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ftw.h>
#include <iostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char supportFileName[] = "kirvan-grade-support.cpp";
const char outOfMemoryMark[] = "kirvan-grade: out of memory";
const char timeMark[] = "kirvan-grade: simulation time ";

const char supportSource[] = R"(// Added to every submission by kirvan-grade.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

#include "Ph4.h"

namespace kirvan {}
using namespace kirvan;

namespace {

void say(const char *text) {
  if (write(2, text, strlen(text)) < 0)
    return;
}

void outOfMemory() {
  fflush(stdout);
  fflush(stderr);
  say("\nkirvan-grade: out of memory\n");
  _exit(99);
}

void timeIsUp(int signalNumber) {
  fflush(stdout);
  fflush(stderr);
  char digits[32];
  int n = sizeof digits;
  digits[--n] = '\0';
  digits[--n] = '\n';
  unsigned long t = phaseFour ? phaseFour->time : 0;
  do
    digits[--n] = static_cast<char>('0' + t % 10);
  while ((t /= 10) > 0 && n > 0);
  say("\nkirvan-grade: simulation time ");
  say(digits + n);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

struct Watch {
  Watch() {
    std::set_new_handler(outOfMemory);
    signal(SIGALRM, timeIsUp);
    alarm(KIRVAN_GRADE_TIMEOUT);
  }
} watch;

} // namespace
)";

std::string fileText(const std::string &path, size_t most = std::string::npos) {
  std::ifstream file(path, std::ios::binary);
  std::string text;
  char block[65536];
  while (file && text.size() < most) {
    file.read(block, static_cast<std::streamsize>(std::min(sizeof block, most - text.size())));
    text.append(block, static_cast<size_t>(file.gcount()));
  }
  return text;
}

std::string lastBytes(const std::string &path, long bytes) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const long size = file ? static_cast<long>(file.tellg()) : 0;
  file.seekg(std::max(0L, size - bytes));
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string firstLines(const std::string &path, int lines) {
  std::string text = fileText(path, 1 << 20);
  size_t end = 0;
  for (int k = 0; k < lines && end < text.size(); k++) {
    const size_t newline = text.find('\n', end);
    end = newline == std::string::npos ? text.size() : newline + 1;
  }
  text.resize(end);
  return text;
}

[[noreturn]] void fail(const std::string &what) {
  std::cerr << "kirvan-grade: " << what << ": " << strerror(errno) << "\n";
  exit(1);
}

void makeFolder(const std::string &path, mode_t mode, bool forSubmission, int slot,
                const Sandbox &sandbox) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    fail("cannot create " + path);
  if (forSubmission && sandbox.switchUser && chown(path.c_str(), slotUser(slot), slotUser(slot)))
    fail("cannot give " + path + " to the submission's user");
  chmod(path.c_str(), mode);
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *) {
  return remove(path) == 0 || errno == ENOENT ? 0 : -1;
}

// Read-only folders (the copies of sources, or a submission's own) would
// keep their entries from an owner who is not root.
int openFolder(const char *path, const struct stat *, int kind, struct FTW *) {
  if (kind == FTW_D || kind == FTW_DNR)
    chmod(path, 0700);
  return 0;
}

std::string compileTimeoutVerdict(int seconds) {
  return "does not build: the compiler ran longer than " + std::to_string(seconds) + " s";
}

// When the sandbox itself failed (it could not fork, say), that is the
// verdict, not the student's: its first line says why.
std::string sandboxVerdict(const std::string &messages) {
  const std::string first = messages.substr(0, messages.find('\n'));
  return "the sandbox could not start: " + (first.empty() ? std::string("no message") : first);
}

std::string buildVerdict(const Outcome &outcome, const std::string &messages, int seconds) {
  if (outcome.timedOut)
    return compileTimeoutVerdict(seconds);
  if (!outcome.started)
    return sandboxVerdict(messages);
  const std::string error = firstCompilerError(messages);
  if (!error.empty())
    return "does not build: " + error;
  return "does not build: the compiler ended with " +
         (outcome.exited ? "status " + std::to_string(outcome.status)
                         : "signal " + std::to_string(outcome.status));
}

// The simulation time the support unit wrote when the time was up.
std::string timeAtTimeout(const std::string &errors) {
  const size_t at = errors.rfind(timeMark);
  if (at == std::string::npos)
    return "0";
  const size_t from = at + strlen(timeMark);
  const size_t end = errors.find_first_not_of("0123456789", from);
  const std::string digits = errors.substr(from, end - from);
  return digits.empty() ? "0" : digits;
}

std::string signalName(int number) {
  const char *name = sigdescr_np(number); // strsignal is not safe in threads
  return "crashed: signal " + std::to_string(number) + " (" + (name ? name : "unknown") + ")";
}

thread_local long sizeLimit = 0;
thread_local bool limitReached = false;
thread_local const std::vector<std::string> *placedFiles = nullptr;

int checkSize(const char *path, const struct stat *info, int kind, struct FTW *) {
  const bool placed =
      std::find(placedFiles->begin(), placedFiles->end(), path) != placedFiles->end();
  limitReached = limitReached || (kind == FTW_F && !placed && info->st_size >= sizeLimit);
  return 0;
}

// A file that reached the size limit, other than those the grader placed:
// writes past it were refused. The library reports its own refused writes
// ("File too large") and goes on, and so may a circuit's code, so the sizes
// tell where no signal does.
bool reachedOutputLimit(const std::vector<std::string> &places,
                        const std::vector<std::string> &placed, const std::string &errorsTail,
                        long limit) {
  sizeLimit = limit;
  placedFiles = &placed;
  limitReached = errorsTail.find(strerror(EFBIG)) != std::string::npos;
  for (const std::string &place : places)
    nftw(place.c_str(), checkSize, 16, FTW_PHYS);
  return limitReached;
}

// The verdict of a run that did not go through its rows, or "" when it did.
std::string runVerdict(const Outcome &outcome, const std::string &errors,
                       const std::string &errorsTail, bool summary, bool outputLimit, int timeout) {
  if (!outcome.started && !outcome.timedOut)
    return sandboxVerdict(errors);
  if (outputLimit || (!outcome.exited && outcome.status == SIGXFSZ))
    return "exceeded the output limit";
  const bool alarm = !outcome.exited && (outcome.status == SIGALRM || outcome.status == SIGXCPU);
  if (outcome.timedOut || alarm)
    return "timed out after " + std::to_string(timeout) + " s at simulation time " +
           timeAtTimeout(errorsTail);
  if (errorsTail.find(outOfMemoryMark) != std::string::npos)
    return "ran out of memory";
  if (!outcome.exited)
    return signalName(outcome.status);
  if ((outcome.status == 0 || outcome.status == 1) && summary)
    return "";
  return "exit status " + std::to_string(outcome.status);
}

// Moves `at` past the digits there; false when there are none.
bool skipDigits(const std::string &text, size_t &at) {
  const size_t start = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    at++;
  return at > start;
}

bool skipText(const std::string &text, size_t &at, const char *expected) {
  if (text.compare(at, strlen(expected), expected) != 0)
    return false;
  at += strlen(expected);
  return true;
}

// "<file>:<line>[:<column>]: error: ..." or the same with "fatal error".
bool isPlacedError(const std::string &line) {
  size_t at = line.find(':');
  if (at == 0 || at == std::string::npos || !skipDigits(line, ++at))
    return false;
  if (line.compare(at, 1, ":") == 0 && !skipDigits(line, ++at))
    return false;
  return skipText(line, at, ": error: ") || skipText(line, at, ": fatal error: ");
}

// "<N> passed, <M> failed", perhaps followed by "; <remark>".
bool isSummary(const std::string &line) {
  size_t at = 0;
  return skipDigits(line, at) && skipText(line, at, " passed, ") && skipDigits(line, at) &&
         skipText(line, at, " failed") && (at == line.size() || line[at] == ';');
}

struct Folders {
  std::string work, build, source, results;
};

bool build(const Sandbox &sandbox, int slot, const GradeSettings &settings,
           const Submission &submission, const Folders &folders, StudentResult &result) {
  for (const std::string &file : submission.files) {
    const std::string name = file.substr(file.rfind('/') + 1);
    if (!copyFile(file, folders.source + "/" + name, 0444))
      fail("cannot copy " + file);
  }
  std::ofstream(folders.build + "/" + supportFileName) << supportSource;
  chmod((folders.build + "/" + supportFileName).c_str(), 0444);
  chmod(folders.source.c_str(), 0555);
  std::vector<std::string> command{"g++",
                                   "-std=c++17",
                                   "-O2",
                                   "-DKIRVAN_GRADE_TIMEOUT=" + std::to_string(settings.timeout),
                                   "-I" + settings.includeFolder,
                                   std::string("../") + supportFileName};
  command.insert(command.end(), submission.sources.begin(), submission.sources.end());
  // The libraries the library itself needs: the web view's HTTP server, and
  // libX11 unless it was built without its window.
  command.insert(command.end(), {settings.library, "-lcpp-httplib", "-pthread"});
#ifndef KIRVAN_NO_X11
  command.push_back("-lX11");
#endif
  command.insert(command.end(), {"-o", "../circuit"});
  const Limits limits = {settings.compileTimeout, settings.compileMemoryBytes,
                         settings.compileOutputBytes, settings.processes, 256};
  const std::string log = folders.work + "/build.log";
  const Outcome outcome =
      runSandboxed(sandbox, slot, folders.build, "src", command, log, log, limits);
  result.seconds += outcome.seconds;
  result.buildLog = fileText(log, 1 << 20);
  struct stat info;
  const bool built = !outcome.timedOut && outcome.exited && outcome.status == 0 &&
                     lstat((folders.build + "/circuit").c_str(), &info) == 0 &&
                     S_ISREG(info.st_mode);
  if (!built)
    result.verdict = buildVerdict(outcome, result.buildLog, settings.compileTimeout);
  return built;
}

RunResult run(const Sandbox &sandbox, int slot, const GradeSettings &settings,
              const Folders &folders, int k, StudentResult &result) {
  const SuiteFile &file = settings.suite[k];
  const std::string runFolder = folders.work + "/run-" + std::to_string(k + 1);
  makeFolder(runFolder, 0755, true, slot, sandbox);
  if (!copyFile(folders.build + "/circuit", runFolder + "/circuit", 0555) ||
      !copyFile(file.path, runFolder + "/" + file.name, 0444))
    fail("cannot prepare " + runFolder);
  std::vector<std::string> command{"./circuit", "-X", "-v", file.name};
  if (settings.keepWaveforms)
    command.insert(command.end(), {"-w", "run.vcd"});
  if (settings.keepPictures)
    command.insert(command.end(), {"-s", "run.svg"});
  const Limits limits = {settings.timeout + 2, settings.memoryBytes, settings.outputBytes,
                         settings.processes, 64};
  const std::string out = runFolder + ".out", err = runFolder + ".err";
  const Outcome outcome = runSandboxed(sandbox, slot, runFolder, "", command, out, err, limits);
  result.seconds += outcome.seconds;
  RunResult runResult;
  runResult.rows.resize(file.layout.numberOfRows());
  const bool summary = readRowVerdicts(fileText(out), runResult.rows);
  const std::string errorsTail = lastBytes(err, 4096);
  const bool outputLimit = reachedOutputLimit({runFolder, out, err},
                                              {runFolder + "/circuit", runFolder + "/" + file.name},
                                              errorsTail, settings.outputBytes);
  runResult.trace = firstLines(err, traceLines);
  runResult.verdict =
      runVerdict(outcome, runResult.trace, errorsTail, summary, outputLimit, settings.timeout);
  const std::string kept = folders.results + "/" + file.stem;
  if (settings.keepWaveforms)
    copyFile(runFolder + "/run.vcd", kept + ".vcd", 0644);
  if (settings.keepPictures)
    copyFile(runFolder + "/run.svg", kept + ".svg", 0644);
  return runResult;
}

void score(const GradeSettings &settings, StudentResult &result) {
  for (size_t k = 0; k < settings.suite.size(); k++) {
    const VectorTable &layout = settings.suite[k].layout;
    for (int row = 0; row < layout.numberOfRows(); row++) {
      const bool passed = k < result.runs.size() && result.runs[k].rows[row].passed;
      result.rows++;
      result.maxScore += layout.places[row].points;
      result.passedRows += passed;
      result.score += passed ? layout.places[row].points : 0;
    }
  }
  for (const RunResult &run : result.runs)
    if (result.verdict.empty())
      result.verdict = run.verdict;
  if (result.verdict.empty())
    result.verdict = "passed " + std::to_string(result.passedRows) + " of " +
                     std::to_string(result.rows) + " vectors (score " +
                     std::to_string(result.score) + "/" + std::to_string(result.maxScore) + ")";
}

} // namespace

bool copyFile(const std::string &from, const std::string &to, mode_t mode) {
  struct stat info;
  if (lstat(from.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return false;
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  out.close();
  return in && out && chmod(to.c_str(), mode) == 0;
}

void removeTree(const std::string &path) {
  nftw(path.c_str(), openFolder, 16, FTW_PHYS);
  nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string firstCompilerError(const std::string &messages) {
  std::istringstream lines(messages);
  std::string line, first, linkerError;
  while (std::getline(lines, line)) {
    if (isPlacedError(line))
      return line;
    const bool linker = line.find("undefined reference") != std::string::npos ||
                        line.find("multiple definition") != std::string::npos;
    if (linker && linkerError.empty())
      linkerError = line;
    if (first.empty() && line.find_first_not_of(" \t\r") != std::string::npos)
      first = line;
  }
  return linkerError.empty() ? first : linkerError;
}

bool readRowVerdicts(const std::string &output, std::vector<RowResult> &rows) {
  std::istringstream lines(output);
  std::string line;
  bool summary = false;
  while (std::getline(lines, line)) {
    summary = summary || isSummary(line);
    const size_t at = line.rfind("vector ");
    if (at == std::string::npos)
      continue;
    char *after = nullptr;
    const unsigned long row = strtoul(line.c_str() + at + 7, &after, 10);
    if (row < 1 || row > rows.size() || after == line.c_str() + at + 7)
      continue;
    const std::string rest = after;
    if (rest == ": passed")
      rows[row - 1] = {true, ""};
    else if (rest.compare(0, 10, ": failed: ") == 0)
      rows[row - 1] = {false, rest.substr(10)};
  }
  return summary;
}

StudentResult gradeSubmission(const Sandbox &sandbox, int slot, const GradeSettings &settings,
                              const Submission &submission) {
  StudentResult result;
  result.name = submission.name;
  Folders folders;
  folders.results = settings.resultsFolder + "/" + submission.name;
  folders.work = settings.workFolder + "/" + submission.name;
  folders.build = folders.work + "/build";
  folders.source = folders.build + "/src";
  makeFolder(folders.results, 0755, false, slot, sandbox);
  makeFolder(folders.work, 0755, false, slot, sandbox);
  makeFolder(folders.build, 0755, true, slot, sandbox);
  makeFolder(folders.source, 0755, false, slot, sandbox);
  result.built = build(sandbox, slot, settings, submission, folders, result);
  for (size_t k = 0; result.built && k < settings.suite.size(); k++)
    result.runs.push_back(run(sandbox, slot, settings, folders, static_cast<int>(k), result));
  score(settings, result);
  removeTree(folders.work);
  return result;
}
