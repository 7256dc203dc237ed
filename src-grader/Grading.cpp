// Copyright the Kirvan developers. MIT licence: see LICENSE.
// One submission, built and run. Its working folder lives in the grading
// run's work folder and is removed when the submission is done; the build
// folder, the netlist folder and each run folder are writable by what runs
// there, the copies of its sources, its netlist and the suite files are
// not. The student's program never sees the suite: it only writes its
// netlist, and each run of the suite runs that netlist in a sandbox of its
// own, so that the student's code cannot print verdicts or read the
// expected levels.
//
// Each build also compiles a small support unit of the grader's own, which
// tells the grader two things the program's status cannot: that memory ran
// out (through the allocator's new handler), and the simulation time when
// the wall time is up (through an alarm set to the timeout).
#include "Grading.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <iostream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char supportFileName[] = "kirvan-grade-support.cpp";
const char outOfMemoryMark[] = "kirvan-grade: out of memory";
const char timeMark[] = "kirvan-grade: simulation time ";
const int spaceFiles = 10000; // files and folders of each tmpfs of a build or run

// The static watch object installs both handlers and starts the alarm while the circuit's globals
// are initialised, with the seconds build passes as KIRVAN_GRADE_TIMEOUT. Each handler flushes
// stdout first, so rows already printed still reach the output file. timeIsUp then restores the
// default action and raises the signal again, so the program still ends by SIGALRM, which
// runVerdict looks for.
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

// Reads in blocks and shortens the last one so the text never exceeds `most` bytes. A file that
// cannot be opened gives an empty text.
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

// Opening at the end makes tellg the size. For 10000 bytes and a tail of 4096 reading starts at
// 5904; a shorter file is read whole, and one that cannot be opened gives "".
std::string lastBytes(const std::string &path, long bytes) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const long size = file ? static_cast<long>(file.tellg()) : 0;
  file.seekg(std::max(0L, size - bytes));
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Looks at the first MiB only, however long the lines are. `end` moves past each newline, so
// "a\nb\nc" with two lines gives "a\nb\n"; a last line without a newline is kept whole.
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

// What the grader could not do, with the system's reason.
std::string failure(const std::string &what) {
  return "the grader could not " + what + ": " + strerror(errno);
}

// "" when the folder is there, else why not.
std::string makeFolder(const std::string &path, mode_t mode, bool forSubmission, int slot,
                       const Sandbox &sandbox) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return failure("create " + path);
  if (forSubmission && sandbox.switchUser && chown(path.c_str(), slotUser(slot), slotUser(slot)))
    return failure("give " + path + " to the submission's user");
  chmod(path.c_str(), mode);
  return "";
}

// An entry that has already gone counts as removed; another failure returns -1, which stops the
// nftw walk.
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
    return sandboxVerdict(outcome.problem.empty() ? messages : outcome.problem);
  const std::string error = firstCompilerError(messages);
  if (!error.empty())
    return "does not build: " + error;
  return "does not build: the compiler ended with " +
         (outcome.exited ? "status " + std::to_string(outcome.status)
                         : "signal " + std::to_string(outcome.status));
}

// " at simulation time <t>", with the time the support unit wrote when the
// time was up, or "" when there is none (a run of a netlist).
std::string timeAtTimeout(const std::string &errors) {
  const size_t at = errors.rfind(timeMark);
  if (at == std::string::npos)
    return "";
  const size_t from = at + strlen(timeMark);
  const size_t end = errors.find_first_not_of("0123456789", from);
  const std::string digits = errors.substr(from, end - from);
  return " at simulation time " + (digits.empty() ? "0" : digits);
}

// sigdescr_np returns null for a number it does not know. Signal 11 reads "crashed: signal 11
// (Segmentation fault)".
std::string signalName(int number) {
  const char *name = sigdescr_np(number); // strsignal is not safe in threads
  return "crashed: signal " + std::to_string(number) + " (" + (name ? name : "unknown") + ")";
}

// nftw passes no argument of the caller's to its callback, so reachedOutputLimit hands checkSize
// its input and takes the answer through these. One set per thread keeps gradings in parallel
// threads apart. placedFiles borrows the caller's vector and is read only during the walk.
thread_local long sizeLimit = 0;
thread_local bool limitReached = false;
thread_local const std::vector<std::string> *placedFiles = nullptr;

int checkSize(const char *path, const struct stat *info, int kind, struct FTW *) {
  // Paths are compared as text, so the placed files must be spelled as nftw builds them: the
  // starting folder, a slash, the name.
  const bool placed =
      std::find(placedFiles->begin(), placedFiles->end(), path) != placedFiles->end();
  // The test is >= because a file whose writes were cut off ends exactly at the limit. Once set,
  // the flag stays set for the rest of the walk.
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
  // This also starts the flag afresh for each run. The walk below can set it but not clear it.
  limitReached = errorsTail.find(strerror(EFBIG)) != std::string::npos;
  for (const std::string &place : places)
    nftw(place.c_str(), checkSize, 16, FTW_PHYS);
  return limitReached;
}

// The verdict of a run that did not go through its rows, or "" when it did.
std::string runVerdict(const Outcome &outcome, const std::string &errors,
                       const std::string &errorsTail, bool summary, bool outputLimit, int timeout) {
  if (!outcome.started && !outcome.timedOut)
    return sandboxVerdict(outcome.problem.empty() ? errors : outcome.problem);
  if (outputLimit || (!outcome.exited && outcome.status == SIGXFSZ))
    return "exceeded the output limit";
  const bool alarm = !outcome.exited && (outcome.status == SIGALRM || outcome.status == SIGXCPU);
  if (outcome.timedOut || alarm)
    return "timed out after " + std::to_string(timeout) + " s" + timeAtTimeout(errorsTail);
  if (outcome.outOfMemory || errorsTail.find(outOfMemoryMark) != std::string::npos)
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

// `at` moves only on a match, so a caller can try another text at the same place. It must not lie
// past the end of the text, where compare would throw.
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
  if (line.compare(at, 1, ":") == 0 && at + 1 < line.size() && isdigit(line[at + 1]))
    skipDigits(line, ++at);
  return skipText(line, at, ": error: ") || skipText(line, at, ": fatal error: ");
}

// A line of the student's (a compiler's or the program's message) as it
// goes into a verdict, which every report repeats: at most this long.
const size_t verdictLineBytes = 400;

std::string capped(const std::string &line) {
  return line.size() <= verdictLineBytes ? line : line.substr(0, verdictLineBytes) + "...";
}

// The first line of the form isPlacedError accepts, capped, or "".
std::string firstPlacedError(const std::string &messages) {
  std::istringstream lines(messages);
  std::string line;
  while (std::getline(lines, line))
    if (isPlacedError(line))
      return capped(line);
  return "";
}

// "<N> passed, <M> failed", perhaps followed by "; <remark>".
bool isSummary(const std::string &line) {
  // "12 passed, 3 failed" and "12 passed, 3 failed; remark" match, but "3 failed tests" does not,
  // as only the end or a ";" may follow.
  size_t at = 0;
  return skipDigits(line, at) && skipText(line, at, " passed, ") && skipDigits(line, at) &&
         skipText(line, at, " failed") && (at == line.size() || line[at] == ';');
}

// The compiler's driver, not the student's code, could not start one of
// its programs because the system refused a process.
bool compilerRefusedProcess(const std::string &messages) {
  if (isPlacedError(firstCompilerError(messages)))
    return false;
  std::istringstream lines(messages);
  std::string line;
  while (std::getline(lines, line))
    if ((line.compare(0, 5, "g++: ") == 0 || line.compare(0, 10, "collect2: ") == 0) &&
        mentionsRefusedProcess(line))
      return true;
  return false;
}

struct Folders {
  std::string work, build, source, results;
  bool mountable = geteuid() == 0;
  std::vector<std::string> mounts; // innermost last
};

// Makes a folder for the submission and, where the grader can mount, a
// tmpfs of its own on it, so that neither its size nor its number of
// files can grow past the limits, whatever another run left; "" or why
// the folder could not be made.
std::string makeSpace(Folders &folders, const std::string &path, mode_t mode, int slot,
                      const Sandbox &sandbox, const GradeSettings &settings) {
  const std::string problem = makeFolder(path, mode, true, slot, sandbox);
  if (!problem.empty() || !folders.mountable)
    return problem;
  const unsigned owner = sandbox.switchUser ? slotUser(slot) : geteuid();
  char options[160];
  snprintf(options, sizeof options, "mode=%o,uid=%u,gid=%u,size=%ld,nr_inodes=%d", mode, owner,
           owner, settings.compileOutputBytes + 4 * settings.outputBytes, spaceFiles);
  folders.mountable = mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
  if (folders.mountable)
    folders.mounts.push_back(path);
  return "";
}

// The sandbox's /tmp for a build or run folder: a tmpfs beside it where the
// grader can mount; else "", for bubblewrap's own.
std::string tmpFor(Folders &folders, const std::string &folder, int slot, const Sandbox &sandbox,
                   const GradeSettings &settings, std::string &problem) {
  if (!folders.mountable || !problem.empty())
    return "";
  problem = makeSpace(folders, folder + ".tmp", 0700, slot, sandbox, settings);
  return folders.mountable ? folder + ".tmp" : "";
}

// Copies the student's files; "" or the verdict.
std::string copySources(const Submission &submission, const Folders &folders,
                        StudentResult &result) {
  for (const std::string &file : submission.files) {
    const std::string name = file.substr(file.rfind('/') + 1);
    const std::string refusal = linkRefusal(file);
    if (!refusal.empty())
      return refusal;
    if (!copyFile(file, folders.source + "/" + name, 0444)) {
      result.graderFailed = true;
      return failure("copy " + name);
    }
  }
  return "";
}

// A source named like an option is passed as a path.
std::string sourceArgument(const std::string &name) {
  return name[0] == '-' ? "./" + name : name;
}

bool build(const Sandbox &sandbox, int slot, const GradeSettings &settings,
           const Submission &submission, Folders &folders, StudentResult &result) {
  result.verdict = copySources(submission, folders, result);
  std::string problem;
  const std::string tmp = tmpFor(folders, folders.build, slot, sandbox, settings, problem);
  if (result.verdict.empty() && !problem.empty())
    result.verdict = problem, result.graderFailed = true;
  if (!result.verdict.empty())
    return false;
  std::ofstream(folders.build + "/" + supportFileName) << supportSource;
  chmod((folders.build + "/" + supportFileName).c_str(), 0444);
  chmod(folders.source.c_str(), 0555);
  std::vector<std::string> command{"g++",
                                   "-std=c++17",
                                   "-O0", // the library simulates; -O2 grows with a big circuit
                                   "-DKIRVAN_GRADE_TIMEOUT=" + std::to_string(settings.timeout),
                                   "-I" + settings.includeFolder,
                                   std::string("../") + supportFileName};
  for (const std::string &source : submission.sources)
    command.push_back(sourceArgument(source));
  // The libraries the library itself needs: libX11 unless it was built
  // without its window. A graded run has no web view, so no run path to it.
  command.insert(command.end(), {settings.library, "-pthread"});
#ifndef KIRVAN_NO_X11
  command.push_back("-lX11");
#endif
  command.insert(command.end(), {"-o", "../circuit"});
  const Limits limits = {settings.compileTimeout,
                         settings.compileMemoryBytes,
                         settings.compileOutputBytes,
                         settings.processes,
                         256,
                         tmp};
  const std::string log = folders.work + "/build.log";
  Outcome outcome;
  for (Backoff backoff(sandbox.retrySeconds);;) {
    outcome = runSandboxed(sandbox, slot, folders.build, "src", command, log, log, limits);
    result.seconds += outcome.seconds;
    result.buildLog = fileText(log, 1 << 20);
    if (outcome.timedOut || !compilerRefusedProcess(result.buildLog) || !backoff.wait())
      break;
  }
  if (!outcome.timedOut && compilerRefusedProcess(result.buildLog)) {
    result.verdict =
        "the system refused the compiler a process: " + firstCompilerError(result.buildLog);
    result.graderFailed = true;
    return false;
  }
  struct stat info;
  const bool built = !outcome.timedOut && outcome.exited && outcome.status == 0 &&
                     lstat((folders.build + "/circuit").c_str(), &info) == 0 &&
                     S_ISREG(info.st_mode);
  if (!built)
    result.verdict = buildVerdict(outcome, result.buildLog, settings.compileTimeout);
  result.graderFailed = !outcome.started && !outcome.timedOut;
  return built;
}

// A fresh folder for one command, holding copies of `files` (from, then
// the name there, read-only); "" or why it could not be made.
std::string prepareFolder(Folders &folders, const std::string &folder,
                          const std::vector<std::pair<std::string, std::string>> &files, int slot,
                          const Sandbox &sandbox, const GradeSettings &settings, std::string &tmp) {
  std::string problem = makeSpace(folders, folder, 0755, slot, sandbox, settings);
  tmp = tmpFor(folders, folder, slot, sandbox, settings, problem);
  for (const auto &file : files)
    if (problem.empty() &&
        !copyFile(file.first, folder + "/" + file.second, file.second == "circuit" ? 0555 : 0444))
      problem = failure("prepare " + folder);
  return problem;
}

// What one command in the sandbox left: its outcome, standard output, the
// first lines and the tail of its standard error, and whether it reached
// the output limit.
struct Ran {
  Outcome outcome;
  std::string output, trace, errorsTail;
  bool outputLimit = false;
};

Ran runIn(const Sandbox &sandbox, int slot, const GradeSettings &settings,
          const std::string &folder, const std::vector<std::string> &command,
          const std::vector<std::string> &placed, const std::string &tmp, StudentResult &result) {
  const Limits limits = {settings.timeout + 2,
                         settings.memoryBytes,
                         settings.outputBytes,
                         settings.processes,
                         64,
                         tmp};
  const std::string out = folder + ".out", err = folder + ".err";
  Ran ran;
  ran.outcome = runSandboxed(sandbox, slot, folder, "", command, out, err, limits);
  result.seconds += ran.outcome.seconds;
  ran.output = fileText(out);
  ran.errorsTail = lastBytes(err, 4096);
  std::vector<std::string> placedPaths;
  for (const std::string &name : placed)
    placedPaths.push_back(folder + "/" + name);
  ran.outputLimit = reachedOutputLimit({folder, folder + ".tmp", out, err}, placedPaths,
                                       ran.errorsTail, settings.outputBytes);
  ran.trace = firstLines(err, traceLines);
  return ran;
}

// "<file>:<line>" from the message of a program whose netlist holds a
// component kind of its own: "<file>:<line>: error: own component kind ...".
std::string ownKindPlace(const std::string &errors) {
  std::istringstream lines(errors);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t at = line.find(": error: own component kind");
    const size_t colon = at == std::string::npos || at == 0 ? 0 : line.rfind(':', at - 1);
    size_t digits = colon + 1;
    if (colon > 0 && colon != std::string::npos && skipDigits(line, digits) && digits == at)
      return capped(line.substr(0, at));
  }
  return "";
}

const char netlistName[] = "netlist.json";

// Runs the student's program only to write its netlist; false, with the
// verdict or the place of a component kind of its own, when it did not.
bool writeNetlist(const Sandbox &sandbox, int slot, const GradeSettings &settings, Folders &folders,
                  StudentResult &result) {
  const std::string folder = folders.work + "/netlist";
  std::string tmp;
  const std::string problem = prepareFolder(
      folders, folder, {{folders.build + "/circuit", "circuit"}}, slot, sandbox, settings, tmp);
  if (!problem.empty()) {
    result.verdict = problem, result.graderFailed = true;
    return false;
  }
  const Ran ran = runIn(sandbox, slot, settings, folder, {"./circuit", "-n", netlistName, "-E"},
                        {"circuit", netlistName}, tmp, result);
  result.netlistTrace = ran.trace;
  result.graderFailed = !ran.outcome.started && !ran.outcome.timedOut;
  if (ran.outcome.exited && ran.outcome.status == 1)
    result.ownKind = ownKindPlace(ran.trace);
  if (!result.ownKind.empty())
    return false;
  const std::string error = firstPlacedError(ran.trace);
  if (ran.outcome.exited && ran.outcome.status == 1 && !error.empty()) {
    result.verdict = "does not write its netlist: " + error;
    return false;
  }
  struct stat info;
  const bool written = lstat((folder + "/" + netlistName).c_str(), &info) == 0 &&
                       S_ISREG(info.st_mode) && ran.outcome.exited && ran.outcome.status == 0;
  result.verdict = runVerdict(ran.outcome, ran.trace, ran.errorsTail, written, ran.outputLimit,
                              settings.timeout);
  if (result.verdict.empty() && !written)
    result.verdict = "wrote no netlist";
  return result.verdict.empty();
}

// Runs one suite file: the netlist with the library's own runner, or, for
// a program with components of its own that the teacher allowed, the
// program itself.
RunResult run(const Sandbox &sandbox, int slot, const GradeSettings &settings, Folders &folders,
              int k, StudentResult &result) {
  const SuiteFile &file = settings.suite[k];
  const std::string runFolder = folders.work + "/run-" + std::to_string(k + 1);
  RunResult runResult;
  runResult.rows.resize(file.layout.numberOfRows());
  const bool ownProcess = !result.ownKind.empty();
  const std::string program = ownProcess ? "circuit" : netlistName;
  const std::string from =
      ownProcess ? folders.build + "/circuit" : folders.work + "/netlist/" + netlistName;
  std::string tmp;
  const std::string problem = prepareFolder(
      folders, runFolder, {{from, program}, {file.path, file.name}}, slot, sandbox, settings, tmp);
  if (!problem.empty()) {
    runResult.verdict = problem;
    runResult.graderFailed = true;
    return runResult;
  }
  std::vector<std::string> command{"./circuit"};
  if (!ownProcess)
    command = {settings.checker, netlistName};
  command.insert(command.end(), {"-X", "-v", file.name});
  if (settings.keepWaveforms)
    command.insert(command.end(), {"-w", "run.vcd"});
  if (settings.keepPictures)
    command.insert(command.end(), {"-s", "run.svg"});
  const Ran ran =
      runIn(sandbox, slot, settings, runFolder, command, {program, file.name}, tmp, result);
  runResult.graderFailed = !ran.outcome.started && !ran.outcome.timedOut;
  const bool summary = readRowVerdicts(ran.output, runResult.rows);
  runResult.trace = ran.trace;
  runResult.verdict = runVerdict(ran.outcome, runResult.trace, ran.errorsTail, summary,
                                 ran.outputLimit, settings.timeout);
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
  for (const RunResult &run : result.runs) {
    if (result.verdict.empty())
      result.verdict = run.verdict;
    result.graderFailed = result.graderFailed || run.graderFailed;
  }
  if (result.verdict.empty())
    result.verdict = "passed " + std::to_string(result.passedRows) + " of " +
                     std::to_string(result.rows) + " vectors (score " +
                     std::to_string(result.score) + "/" + std::to_string(result.maxScore) + ")";
  if (!result.ownKind.empty() && !result.runs.empty())
    result.verdict +=
        "; graded in its own process, as it uses a component kind of its own at " + result.ownKind;
}

} // namespace

bool copyFile(const std::string &from, const std::string &to, mode_t mode) {
  // Opened without following a link, and checked once open, so that what
  // is copied is what was checked.
  const int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat info;
  if (in < 0 || fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (in >= 0)
      close(in);
    return false;
  }
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  char block[65536];
  ssize_t n = 0;
  bool written = out >= 0;
  while (written && (n = read(in, block, sizeof block)) > 0)
    written = write(out, block, static_cast<size_t>(n)) == n;
  close(in);
  const bool closed = out >= 0 && close(out) == 0;
  return written && n == 0 && closed && chmod(to.c_str(), mode) == 0;
}

std::string linkRefusal(const std::string &path) {
  struct stat info;
  const bool link = lstat(path.c_str(), &info) == 0 &&
                    (S_ISLNK(info.st_mode) || (!S_ISDIR(info.st_mode) && info.st_nlink > 1));
  return link ? "contains a link: " + path.substr(path.rfind('/') + 1) : "";
}

// Two walks: the first makes the folders writable from the top down, the second goes depth first
// so that each folder is empty when its turn comes. Failures are not reported.
void removeTree(const std::string &path) {
  nftw(path.c_str(), openFolder, 16, FTW_PHYS);
  nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string firstCompilerError(const std::string &messages) {
  const std::string placed = firstPlacedError(messages);
  if (!placed.empty())
    return placed;
  std::istringstream lines(messages);
  std::string line, first, linkerError;
  while (std::getline(lines, line)) {
    const bool linker = line.find("undefined reference") != std::string::npos ||
                        line.find("multiple definition") != std::string::npos;
    if (linker && linkerError.empty())
      linkerError = line;
    if (first.empty() && line.find_first_not_of(" \t\r") != std::string::npos)
      first = line;
  }
  return capped(linkerError.empty() ? first : linkerError);
}

// rows must already have its final size; numbers outside it are ignored. When a row is reported
// twice, the later line wins.
bool readRowVerdicts(const std::string &output, std::vector<RowResult> &rows) {
  std::istringstream lines(output);
  std::string line;
  bool summary = false;
  while (std::getline(lines, line)) {
    summary = summary || isSummary(line);
    // Text may precede the report on its line, so the last "vector " is taken; 7 is its length.
    const size_t at = line.rfind("vector ");
    if (at == std::string::npos)
      continue;
    char *after = nullptr;
    const unsigned long row = strtoul(line.c_str() + at + 7, &after, 10);
    // No digits leave `after` where it started, and an overflowing number becomes the largest
    // value, so both are refused here.
    if (row < 1 || row > rows.size() || after == line.c_str() + at + 7)
      continue;
    const std::string rest = after;
    // "vector 3: failed: out is 0" sets rows[2] to failed with "out is 0", the text after the 10
    // characters of ": failed: ".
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
  result.verdict = submission.refusal;
  Folders folders;
  folders.results = settings.resultsFolder + "/" + submission.name;
  folders.work = settings.workFolder + "/" + submission.name;
  folders.build = folders.work + "/build";
  folders.source = folders.build + "/src";
  std::string problem = makeFolder(folders.results, 0755, false, slot, sandbox);
  if (problem.empty() && result.verdict.empty()) {
    problem = makeFolder(folders.work, 0755, false, slot, sandbox);
    if (problem.empty())
      problem = makeSpace(folders, folders.build, 0755, slot, sandbox, settings);
    if (problem.empty())
      problem = makeFolder(folders.source, 0755, false, slot, sandbox);
  }
  if (!problem.empty())
    result.verdict = problem, result.graderFailed = true;
  result.built =
      result.verdict.empty() && build(sandbox, slot, settings, submission, folders, result);
  const bool runnable = result.built && (writeNetlist(sandbox, slot, settings, folders, result) ||
                                         (!result.ownKind.empty() && settings.allowOwnComponents));
  if (!result.ownKind.empty() && !settings.allowOwnComponents)
    result.verdict = "uses a component kind of its own at " + result.ownKind;
  for (size_t k = 0; runnable && k < settings.suite.size(); k++)
    result.runs.push_back(run(sandbox, slot, settings, folders, static_cast<int>(k), result));
  score(settings, result);
  for (auto mount = folders.mounts.rbegin(); mount != folders.mounts.rend(); ++mount)
    umount2(mount->c_str(), MNT_DETACH);
  removeTree(folders.work);
  return result;
}
