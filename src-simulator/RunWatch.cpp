// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Watching the run. The run loop calls watchPass once per pass; it costs a
// few comparisons and a read of the coarse clock, which needs no system call.
// Everything that ends a run early ends it through `done` (or, in a window,
// halts it), so the run's output is completed as after any other end.
#include "RunWatch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <unistd.h>
#include <vector>

#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Ph5.h"
#include "Vcd.h"
#include "Vectors.h"

namespace kirvan {

unsigned long numberOfWaits = 0;

namespace {

volatile sig_atomic_t endingSignal = 0; // the first termination signal received
volatile sig_atomic_t inRunLoop = 0;    // from the loop's first pass until it returns
bool failed = false;

const int terminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

// In the run loop a first signal ends the run at its next pass; a second one,
// or any outside the loop (a long build, an open blocked on a FIFO), ends the
// program at once, leaving any earlier dump as it was.
void terminationRequested(int signalNumber) {
  if (endingSignal || !inRunLoop) {
    abandonVcd();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
    return;
  }
  endingSignal = signalNumber;
}

void checkConsoleAtExit() {
  flushConsole();
  if (failed)
    _exit(1); // everything else is complete: the handlers registered later ran first
}

// The console goes out at least this often while the run is busy.
const long flushNanoseconds = 100 * 1000000L;
timespec lastFlush = {0, 0};

void flushWhenDue() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  if ((now.tv_sec - lastFlush.tv_sec) * 1000000000L + (now.tv_nsec - lastFlush.tv_nsec) <
      flushNanoseconds)
    return;
  lastFlush = now;
  flushConsole();
}

// The last passes before the bound are watched for the signals whose levels
// change, to name them in the message.
const long watchedPasses = 100;
const int mostNamed = 10;

struct Stuck {
  unsigned long time = 0;
  unsigned long waits = 0;
  long passes = 0;
  std::vector<SignalValue> levels; // at the last watched pass
  std::vector<char> changing;      // per signal
};
Stuck stuck;

// What a pass seldom needs is kept out of line (noinline): watchPass then
// runs without a stack frame of its own.
__attribute__((noinline)) void watchLevels() {
  const int n = phaseTwo->numberOfSignals;
  const SignalValue *levels = phaseThree->currentSignals;
  if (stuck.levels.empty()) {
    stuck.levels.assign(levels, levels + n);
    stuck.changing.assign(n, 0);
    return;
  }
  for (int s = 0; s < n; s++)
    if (levels[s] != stuck.levels[s]) {
      stuck.changing[s] = 1;
      stuck.levels[s] = levels[s];
    }
}

std::string changingSignals() {
  std::string names;
  int named = 0;
  for (size_t s = 0; s < stuck.changing.size() && named < mostNamed; s++)
    if (stuck.changing[s]) {
      names += (named++ ? ", " : "") + printable(phaseTwo->signalNames[s]);
    }
  return names;
}

// Headless the run ends; in a window it halts with the message shown.
__attribute__((noinline)) void endStuckRun() {
  const std::string message = "no progress: time " + std::to_string(stuck.time) +
                              " has not advanced for " + std::to_string(noProgressBound) +
                              " passes; changing: " + changingSignals();
  std::cerr << message << "\n";
  runFailed();
  Windex *window = phaseFive ? phaseFive->windexPointer : nullptr;
  if (window && window->display) {
    haltFlag = 1;
    window->drawText(window->viewXs + (window->viewXe - window->viewXs) / 32,
                     window->viewYs + (window->viewYe - window->viewYs) / 16, message.c_str());
  } else {
    done = 1;
  }
}

void watchProgress() {
  const unsigned long time = phaseFour->time;
  if (time != stuck.time || numberOfWaits != stuck.waits || haltFlag || reStart) {
    stuck.time = time;
    stuck.waits = numberOfWaits;
    stuck.passes = 0;
    stuck.levels.clear();
    return;
  }
  if (++stuck.passes > noProgressBound - watchedPasses)
    watchLevels();
  if (stuck.passes == noProgressBound) {
    endStuckRun();
    stuck.passes = 0;
    stuck.levels.clear();
  }
}

__attribute__((noinline)) void endAtSignal() {
  std::cerr << strsignal(endingSignal) << ": the run ended at time " << phaseFour->time << "\n";
  done = 1;
}

__attribute__((noinline)) void endPastLatestTime() {
  std::cerr << "time " << phaseFour->time << " is past 2^63, the latest a run may reach\n";
  runFailed();
  done = 1;
}

// Completes the dump and the vector summary before anything else ends.
void completeOutput() {
  finishVcd();
  reportVectors();
  flushConsole();
}

} // namespace

void watchRun() {
  atexit(checkConsoleAtExit);
  struct sigaction action = {};
  action.sa_handler = terminationRequested;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int s : terminationSignals)
    sigaction(s, &action, nullptr);
  // A dump beyond the file size limit is a write error, not the end of the process.
  signal(SIGXFSZ, SIG_IGN);
}

void watchPass() {
  inRunLoop = 1;
  if (endingSignal && !done) {
    endAtSignal();
    return;
  }
  if (phaseFour->time > latestTime) {
    endPastLatestTime();
    return;
  }
  flushWhenDue();
  watchProgress();
}

void leaveRunLoop() {
  inRunLoop = 0;
}

void runFailed() {
  failed = true;
}

bool hasRunFailed() {
  return failed;
}

void endProgram(int status) {
  completeOutput();
  if (endingSignal) {
    signal(endingSignal, SIG_DFL);
    raise(endingSignal);
  }
  exit(failed ? 1 : status);
}

void displayLost(const char *displayName) {
  std::cerr << "lost the X display " << (displayName ? displayName : "") << "\n";
  runFailed();
  completeOutput();
  exit(1);
}

namespace {

std::string escaped(const std::string &text, bool highBytes) {
  std::string shown;
  for (unsigned char ch : text) {
    if (ch < ' ' || ch == 0x7f || (highBytes && ch > 0x7f)) {
      char escape[5];
      snprintf(escape, sizeof escape, "\\x%02x", ch);
      shown += escape;
    } else {
      shown += static_cast<char>(ch);
    }
  }
  return shown;
}

} // namespace

std::string printable(const std::string &text) {
  return escaped(text, false);
}

std::string printableAscii(const std::string &text) {
  return escaped(text, true);
}

} // namespace kirvan
